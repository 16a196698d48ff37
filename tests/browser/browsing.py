"""Driving a served page as a person does, and reading what the browser shows."""
import time

from selenium.common.exceptions import (NoAlertPresentException, StaleElementReferenceException,
                                        UnexpectedAlertPresentException, WebDriverException)
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select

PAGE_LIMIT = 30  # seconds for a page to come after a click


def _loaded(driver):
    """Whether the page has loaded and its load handlers (an alert among them) have run."""
    return driver.execute_script(
        "var n = performance.getEntriesByType('navigation')[0];"
        "return document.readyState === 'complete' && !!n && n.loadEventEnd > 0;")


def _take_alert(driver, answered):
    try:
        alert = driver.switch_to.alert
    except NoAlertPresentException:
        return False
    answered.append(alert.text)
    alert.accept()
    return True


def open_page(driver, url):
    """Opens `url` and waits until it has loaded; answers the texts of the alerts it showed (accepted)."""
    answered = []
    try:
        driver.get(url)
    except UnexpectedAlertPresentException:
        pass
    _wait_loaded(driver, answered, lambda: True)
    return answered


def follow(driver, action):
    """Runs `action` (a click that leaves the page), accepts every alert or confirmation on the
    way, and waits until the next page has loaded. Answers the texts of those dialogs."""
    old = driver.find_element(By.TAG_NAME, "html")
    answered = []
    action()

    def left():
        try:
            old.tag_name
            return False
        except StaleElementReferenceException:
            return True

    _wait_loaded(driver, answered, left)
    return answered


def _wait_loaded(driver, answered, left):
    deadline = time.monotonic() + PAGE_LIMIT
    while time.monotonic() < deadline:
        if _take_alert(driver, answered):
            continue
        try:
            if left() and _loaded(driver):
                return
        except (UnexpectedAlertPresentException, WebDriverException):
            pass
        time.sleep(0.05)
    raise TimeoutError("no new page within %d s (at %s)" % (PAGE_LIMIT, driver.current_url))


def field(driver, name):
    return driver.find_element(By.NAME, name)


def value(driver, name):
    return field(driver, name).get_attribute("value")


def type_into(driver, name, text):
    element = field(driver, name)
    element.clear()
    element.send_keys(text)


def choose(driver, select_name, option_value):
    Select(field(driver, select_name)).select_by_value(option_value)


def selected(driver, select_name):
    return Select(field(driver, select_name)).first_selected_option.get_attribute("value")


def check_radio(driver, group, option_value):
    driver.find_element(By.CSS_SELECTOR, 'input[type=radio][name="%s"][value="%s"]' % (group, option_value)).click()


def checked_radio(driver, group):
    for radio in driver.find_elements(By.CSS_SELECTOR, 'input[type=radio][name="%s"]' % group):
        if radio.is_selected():
            return radio.get_attribute("value")
    return None


def set_checkbox(driver, name, on):
    box = field(driver, name)
    if box.is_selected() != on:
        box.click()


def page_errors(driver):
    """The errors the page lists for the user."""
    return [item.text for item in driver.find_elements(By.CSS_SELECTOR, ".vxErrors li")]


def text_of(driver, element_id):
    return driver.find_element(By.ID, element_id).text.strip()
