"""The order form's editable data grid, orderLines, over the table ORDER_LINES of
the site's embedded database (created by `vxsp run` from
examples/site/WEB-INF/database.sql on its first start, in this module's own
work folder): rows shown, paging, an edit saved and read back, and a failed
save that writes nothing. Every assertion reads the DOM the browser shows."""
import re

from selenium.webdriver.common.by import By

from browsing import follow, open_page, page_errors, type_into

ORDER_FORM = "order-form.jsp"
GRID = '[data-vxgrid="orderLines"]'


def grid_rows(driver):
    """The rows the grid shows: per row its key, product, quantity and note as shown."""
    rows = []
    for row in driver.find_elements(By.CSS_SELECTOR, GRID + " tbody tr"):
        cells = []
        for cell in row.find_elements(By.TAG_NAME, "td")[:4]:
            fields = cell.find_elements(By.TAG_NAME, "input")
            cells.append(fields[0].get_attribute("value") if fields else cell.text)
        rows.append(cells)
    return rows


def keys(driver):
    return [row[0] for row in grid_rows(driver)]


def page_label(driver):
    return driver.find_element(By.CSS_SELECTOR, GRID + " .vxgrid-page").text


def edit_cell(driver, key, column, text):
    """Types into the cell of the row shown with that key (columns: 1 product, 2 quantity, 3 note)."""
    for row in driver.find_elements(By.CSS_SELECTOR, GRID + " tbody tr"):
        cells = row.find_elements(By.TAG_NAME, "td")
        if cells[0].text == key:
            box = cells[column].find_element(By.TAG_NAME, "input")
            box.clear()
            box.send_keys(text)
            return
    raise AssertionError("the grid shows no row %s: %s" % (key, grid_rows(driver)))


def grid_press(driver, command):
    """Presses one of the grid's buttons; answers the texts of the dialogs shown."""
    button = driver.find_element(By.CSS_SELECTOR, GRID + ' button[value="%s"]' % command)
    return follow(driver, button.click)


def visit(driver, site):
    open_page(driver, site.page(ORDER_FORM))
    # The page's own Validate wants a name; without it a post-back is invalid and Save does not run.
    type_into(driver, "fullName", "Ada Lovelace")


def test_rows_pages_and_a_saved_edit_that_persists(site, browsers):
    driver = browsers.new()
    visit(driver, site)
    # The grid stands where the page has its OBJECT, under the heading "Order lines" (outside the
    # order form: its buttons post its fields with the form's).
    assert driver.find_elements(By.CSS_SELECTOR, 'object[name="orderLines"]') == []
    assert driver.execute_script("return document.querySelector(arguments[0]).previousElementSibling.textContent;",
                                 GRID) == "Order lines"
    assert grid_rows(driver)[:2] == [["1", "Small box", "2", ""], ["2", "Medium box", "1", "fragile"]]
    assert keys(driver) == ["1", "2", "3", "4", "5"]
    assert page_label(driver) == "Page 1"

    assert grid_press(driver, "next") == []
    assert keys(driver) == ["6", "7", "8"]
    assert page_label(driver) == "Page 2"

    edit_cell(driver, "7", 3, "ask at the door")
    type_into(driver, "fullName", "Ada Lovelace")
    assert grid_press(driver, "save") == []
    assert page_errors(driver) == []
    assert ["7", "Marker pen", "5", "ask at the door"] in grid_rows(driver)
    browsers.screenshot(driver, "order-form-grid-saved")

    # A fresh visit, and another user's session, read it from the database.
    for reader in (driver, browsers.new()):
        visit(reader, site)
        assert page_label(reader) == "Page 1"
        grid_press(reader, "next")
        assert ["7", "Marker pen", "5", "ask at the door"] in grid_rows(reader)


def test_a_constraint_violation_goes_through_on_db_error_and_writes_nothing(site, browsers):
    driver = browsers.new()
    visit(driver, site)
    edit_cell(driver, "1", 1, "Small box, red")
    edit_cell(driver, "2", 2, "0")  # QUANTITY must be above 0
    dialogs = grid_press(driver, "save")

    errors = page_errors(driver)
    assert len(errors) == 1, errors
    assert re.match(r"orderLines: .*Check constraint violation.*QUANTITY_POSITIVE", errors[0]), errors
    assert [" ".join(text.split()) for text in dialogs] == errors  # the page shows its errors in an alert too
    # The user's changes stay in the grid, to correct or cancel.
    assert grid_rows(driver)[:2] == [["1", "Small box, red", "2", ""], ["2", "Medium box", "0", "fragile"]]

    other = browsers.new()
    visit(other, site)
    assert grid_rows(other)[:2] == [["1", "Small box", "2", ""], ["2", "Medium box", "1", "fragile"]]


def test_sessions_holding_grids_serialise_when_the_server_stops(site):
    """Runs last in this module: an editable grid keeps its rows in the session."""
    code = site.stop()
    summary = [line for line in site.output if line.startswith("sessions at stop:")]
    assert code == 0, site.log()
    assert len(summary) == 1 and "failed" not in summary[0], site.output
