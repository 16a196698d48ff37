-- The sample site's database: `vxsp run` runs this script once, when it creates
-- the site's embedded database (WORK/database) on the first start.

-- The order form's editable grid (orderLines).
CREATE TABLE ORDER_LINES (
  LINE_ID INT PRIMARY KEY,
  PRODUCT VARCHAR(80) NOT NULL,
  QUANTITY INT NOT NULL CONSTRAINT QUANTITY_POSITIVE CHECK (QUANTITY > 0),
  NOTE VARCHAR(200)
);
INSERT INTO ORDER_LINES (LINE_ID, PRODUCT, QUANTITY, NOTE) VALUES
  (1, 'Small box', 2, NULL),
  (2, 'Medium box', 1, 'fragile'),
  (3, 'Large box', 4, NULL),
  (4, 'Packing tape', 10, NULL),
  (5, 'Address labels', 50, NULL),
  (6, 'Bubble wrap', 3, 'roll of 10 m'),
  (7, 'Marker pen', 5, NULL),
  (8, 'Scissors', 1, NULL);

-- The order form's read-only grid (history).
CREATE TABLE ORDER_HISTORY (
  ORDER_ID INT PRIMARY KEY,
  PLACED DATE NOT NULL,
  CUSTOMER VARCHAR(80) NOT NULL,
  TOTAL DECIMAL(10, 2) NOT NULL
);
INSERT INTO ORDER_HISTORY (ORDER_ID, PLACED, CUSTOMER, TOTAL) VALUES
  (1001, DATE '2026-09-01', 'Ada Lovelace', 42.50),
  (1002, DATE '2026-09-14', 'Alan Turing', 12.00),
  (1003, DATE '2026-10-02', 'Grace Hopper', 99.90),
  (1004, DATE '2026-11-20', 'Ada Lovelace', 7.25);
