-- The grid benchmark's database: 100,000 rows, made in one statement when
-- `vxsp run` creates the site's embedded database on the first start.
CREATE TABLE ITEMS (
  ID INT PRIMARY KEY,
  NAME VARCHAR(40) NOT NULL,
  PLACED DATE NOT NULL,
  AMOUNT DECIMAL(10, 2) NOT NULL
);
INSERT INTO ITEMS (ID, NAME, PLACED, AMOUNT)
  SELECT X, 'Item ' || X, DATEADD(DAY, MOD(X, 365), DATE '2026-01-01'), MOD(X * 37, 100000) / 100.0
  FROM SYSTEM_RANGE(1, 100000);
