"""The studio as an author uses it, in headless Chromium: the site list, the
order form's design view, a page variable added in the model editor, a text
field bound to it, the generated JSP changing, a save, and both changes in the
files with the page's other bytes as they were."""
from selenium.common.exceptions import StaleElementReferenceException
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support import expected_conditions as shown
from selenium.webdriver.support.select import Select
from selenium.webdriver.support.ui import WebDriverWait


def wait(browser, seconds=15):
    return WebDriverWait(browser, seconds)


def jsp_text(browser):
    """The lines of the code panel in the document: those in sight and a few more."""
    return browser.execute_script(
        "return [...document.querySelectorAll('.code-side .code-rows .line')]"
        ".map(l => l.textContent.slice(l.firstChild.textContent.length)).join('\\n')")


def field(browser, key):
    return browser.find_element(By.CSS_SELECTOR, f'[data-key="{key}"]')


def on_field(browser, key, act):
    """Does `act` to the field of `key`, finding it again if the studio drew
    its view anew in between (it does after every change)."""
    for _ in range(20):
        try:
            return act(field(browser, key))
        except StaleElementReferenceException:
            continue
    raise AssertionError(f"the field {key} kept being drawn anew")


def test_author_binds_a_field_to_a_new_variable_and_saves(site, studio, browser, screenshot):
    original_page = (site / "order-form.html").read_bytes()
    original_model = (site / "order-form.vxmodel").read_text()

    # The site list, with the check's status of each page.
    browser.get(studio)
    row = wait(browser).until(shown.presence_of_element_located((By.CSS_SELECTOR, 'tr[data-path="order-form.html"]')))
    wait(browser).until(lambda b: "all checked" in b.find_element(By.CSS_SELECTOR, ".site-foot").text)
    row = browser.find_element(By.CSS_SELECTOR, 'tr[data-path="order-form.html"]')
    assert "warnings" in row.get_attribute("class")
    assert [c.text for c in row.find_elements(By.CSS_SELECTOR, "td.num")] == ["0", "3"]
    screenshot("site-list")

    def listed():
        return [r.get_attribute("data-path") for r in browser.find_elements(By.CSS_SELECTOR, "table.pages tbody tr")
                if r.is_displayed()]
    assert listed() == ["drafts/bindings.html", "drafts/control-events.html", "order-form.html", "shop.html"]
    browser.find_element(By.CSS_SELECTOR, 'button[data-status="errors"]').click()
    assert listed() == ["drafts/bindings.html"]
    browser.find_element(By.CSS_SELECTOR, 'button[data-status="warnings"]').click()
    assert listed() == ["drafts/control-events.html", "order-form.html"]
    browser.find_element(By.CSS_SELECTOR, "input.search").send_keys("ORDER")
    assert listed() == ["order-form.html"]
    browser.find_element(By.CSS_SELECTOR, 'button[data-status="all"]').click()
    row = browser.find_element(By.CSS_SELECTOR, 'tr[data-path="order-form.html"]')

    # The page: its controls outlined and labelled in the sandboxed frame.
    row.find_element(By.CSS_SELECTOR, "a").click()
    wait(browser).until(lambda b: len(b.find_elements(By.CSS_SELECTOR, ".control-list li")) == 49)
    frame = browser.find_element(By.CSS_SELECTOR, "iframe.design-frame")
    assert frame.get_attribute("sandbox") == "allow-scripts"
    browser.switch_to.frame(frame)
    wait(browser).until(lambda b: len(b.find_elements(By.CSS_SELECTOR, ".vx-label")) >= 40)
    labels = [label.text for label in browser.find_elements(By.CSS_SELECTOR, ".vx-label")]
    assert "text \u00b7 var customerName" in labels
    assert "radio group of 3" in labels
    outlined = browser.find_elements(By.CSS_SELECTOR, "[data-vx-control]")
    assert len({el.get_attribute("data-vx-control") for el in outlined}) == 49
    # Clicking a control in the page selects it in the studio.
    browser.find_element(By.CSS_SELECTOR, 'input[name="fullName"]').click()
    browser.switch_to.default_content()
    wait(browser).until(lambda b: b.find_element(By.CSS_SELECTOR, ".props-head h2").text == "fullName")
    screenshot("page-design")

    # A page variable added in the object model editor.
    browser.find_element(By.XPATH, "//button[text()='Object model']").click()
    browser.find_element(By.XPATH, "//button[text()='Add variable']").click()
    wait(browser).until(lambda b: field(b, "variables-15-name").get_attribute("value") == "pageVar_0")
    on_field(browser, "variables-15-name", lambda name: (name.clear(), name.send_keys("contactAddress", Keys.TAB)))
    wait(browser).until(lambda b: "contactAddress" in jsp_text(b))
    assert "public String contactAddress;" in jsp_text(browser)
    on_field(browser, "variables-15-lifeTime", lambda lifetime: Select(lifetime).select_by_value("session"))
    wait(browser).until(lambda b: "LIFETIME.SESSION, VXPageVariableClass.CLIENT_NONE, \"\"" in jsp_text(b)
                        or "contactAddress\", LIFETIME.SESSION" in jsp_text(b))
    browser.execute_script("document.querySelector('[data-record=\"variables-15\"]').scrollIntoView({block: 'center'})")
    screenshot("model-editor")

    # The e-mail field bound to it: the binding reaches the generated JSP.
    browser.find_element(By.XPATH, "//button[text()='Design']").click()
    browser.find_element(By.CSS_SELECTOR, '.control-list li[data-id="4"]').click()
    wait(browser).until(lambda b: b.find_element(By.CSS_SELECTOR, ".props-head h2").text == "email")
    before = jsp_text(browser)
    assert "vxPage.contactAddress" not in before
    on_field(browser, "component", lambda bound: Select(bound).select_by_value("<Page Variable>"))
    wait(browser).until(lambda b: b.find_elements(By.CSS_SELECTOR, '[data-key="member"]'))
    on_field(browser, "member", lambda member: Select(member).select_by_value("contactAddress"))
    wait(browser).until(lambda b: "vxPage.contactAddress" in jsp_text(b))
    changed = browser.find_elements(By.CSS_SELECTOR, ".code-side .line.changed")
    assert changed and any("contactAddress" in line.text for line in changed)
    assert browser.find_element(By.CSS_SELECTOR, ".unsaved").is_displayed()

    # Saved: both files hold the change, and the page's other bytes are as they were.
    assert (site / "order-form.html").read_bytes() == original_page
    browser.find_element(By.XPATH, "//button[text()='Save']").click()
    wait(browser).until(lambda b: "Saved" in b.find_element(By.ID, "toast").text)
    wait(browser).until(lambda b: not b.find_element(By.CSS_SELECTOR, ".unsaved").is_displayed())
    page = (site / "order-form.html").read_bytes()
    start = original_page.index(b'<INPUT NAME="email"')
    end = original_page.index(b">", start) + 1
    tail = len(original_page) - end
    assert page[:start] == original_page[:start]
    assert page[len(page) - tail:] == original_page[end:]
    assert page[start:len(page) - tail] == (
        b'<INPUT NAME="email" VALUE="name@example.com" SIZE=30 VXSERVERSCRIPTABLE\n'
        b'          ItemChanged="vxPage.newsletter = true;" VXBINDCOMPONENT="<Page Variable>" '
        b'VXBINDATTRIBUTE="contactAddress">')
    model = (site / "order-form.vxmodel").read_text()
    assert "var('contactAddress''''S''''N''String')" in model
    for record in ("param('customerId''0')", "tarn('account''Orders/CustomerAccount''srv1''''S''account''C''shop'"):
        assert record in original_model and record in model

    # Read again from the files: both changes are there.
    browser.find_element(By.XPATH, "//button[text()='Reload']").click()
    wait(browser).until(lambda b: "Read order-form.html again" in b.find_element(By.ID, "toast").text)
    browser.find_element(By.CSS_SELECTOR, '.control-list li[data-id="4"]').click()
    wait(browser).until(lambda b: b.find_element(By.CSS_SELECTOR, ".props-head h2").text == "email")
    assert Select(field(browser, "member")).first_selected_option.get_attribute("value") == "contactAddress"
    browser.find_element(By.XPATH, "//button[text()='Object model']").click()
    assert field(browser, "variables-15-name").get_attribute("value") == "contactAddress"


def test_a_change_on_disk_is_not_overwritten(site, studio, browser):
    browser.get(studio + "#/page/order-form.html?tab=model")
    wait(browser).until(lambda b: b.find_elements(By.CSS_SELECTOR, '[data-key="event-RequestStart"]'))
    on_field(browser, "event-RequestStart", lambda script: script.send_keys("count = 0;", Keys.TAB))
    wait(browser).until(lambda b: b.find_element(By.CSS_SELECTOR, ".unsaved").is_displayed())
    elsewhere = (site / "order-form.html").read_bytes() + b"<!-- changed elsewhere -->\n"
    (site / "order-form.html").write_bytes(elsewhere)

    browser.find_element(By.XPATH, "//button[text()='Save']").click()
    banner = wait(browser).until(shown.visibility_of_element_located((By.CSS_SELECTOR, ".banner.conflict")))
    assert "changed on disk" in banner.text
    assert (site / "order-form.html").read_bytes() == elsewhere

    banner.find_element(By.XPATH, ".//button[text()='Reload from disk']").click()
    browser.switch_to.alert.accept()
    wait(browser).until(lambda b: not b.find_elements(By.CSS_SELECTOR, ".banner.conflict"))
    assert field(browser, "event-RequestStart").get_attribute("value") == ""
    assert (site / "order-form.html").read_bytes() == elsewhere
