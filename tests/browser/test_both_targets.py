"""One scenario of the sample site, driven in headless Chromium against both
targets of the same source pages: the JSP pages and the server JavaScript
pages. What the browser shows after each step must be the same: the address,
every field's value, the checked boxes and radio buttons, the selected options,
the errors, the texts of the page, the links' addresses and the dialogs.

On purpose the two differ only where the browser's DOM is the runtime's own and
not the page's: the hidden fields that carry the signed page state (its page
name and signature differ by construction), and the SCRIPT elements (a server
JavaScript page writes a button's client click script as a function of its
own, a JSP page inline in the button's OnClick). Neither is part of the
snapshot; every other difference is a fault of one runtime."""
import difflib
import json
import urllib.parse

from selenium.webdriver.common.by import By

from browsing import check_radio, choose, follow, open_page, set_checkbox, type_into
from conftest import TARGETS
from test_order_form import click_total, fill_customer, press

SNAPSHOT = """
const seen = {address: location.pathname + location.search, title: document.title,
              text: document.body ? document.body.innerText : "", fields: {}, links: {}};
for (const field of document.querySelectorAll("input, select, textarea, button")) {
  if (field.hasAttribute("data-vxpage")) continue;  // the page state the runtime adds to each form
  let key = field.name || field.id || field.tagName;
  if (field.type === "radio") key += "=" + field.value;
  seen.fields[key] = {type: field.type, value: field.value, checked: !!field.checked, disabled: field.disabled,
                      selected: field.tagName === "SELECT" ? Array.from(field.selectedOptions, o => o.value) : null};
}
for (const link of document.querySelectorAll("a[href]")) {
  seen.links[link.name || link.textContent.trim()] = link.getAttribute("href");
}
return seen;
"""


def snapshot(driver, dialogs):
    seen = driver.execute_script(SNAPSHOT)
    seen["dialogs"] = dialogs
    return seen


def scenario(site, browsers):
    """The steps of the scenario on one target; answers (step, what the browser shows) pairs."""
    steps = []
    driver = browsers.new()
    steps.append(("first visit", snapshot(driver, open_page(driver, site.page("order-form.jsp")))))

    fill_customer(driver, "Ada Lovelace")
    type_into(driver, "email", "ada@example.com")
    type_into(driver, "discountBox", "0.25")
    choose(driver, "size", "L")
    choose(driver, "colour", "red")
    check_radio(driver, "delivery", "pickup")
    check_radio(driver, "payment", "invoice")
    for box, on in (("giftWrapBox", True), ("newsletterBox", False), ("rush", False), ("termsBox", True),
                    ("active", False), ("insured", True)):
        set_checkbox(driver, box, on)
    steps.append(("the total's ServerAction", snapshot(driver, click_total(driver))))

    fill_customer(driver, "Ada Lovelace")
    type_into(driver, "quantityBox", "12345")
    steps.append(("a refused quantity", snapshot(driver, press(driver, "recalculate"))))

    fill_customer(driver, "Ada Lovelace")
    type_into(driver, "quantityBox", "3")
    choose(driver, "size", "S")
    steps.append(("recalculate", snapshot(driver, press(driver, "recalculate"))))

    dialogs = follow(driver, lambda: driver.find_element(By.LINK_TEXT, "Back to the catalogue").click())
    steps.append(("the link to the catalogue", snapshot(driver, dialogs)))

    open_page(driver, site.page("order-form.jsp"))
    fill_customer(driver, "Ada Lovelace")
    steps.append(("placing the order", snapshot(driver, press(driver, "placeOrder"))))

    dialogs = follow(driver, lambda: driver.find_element(By.LINK_TEXT, "Place another order").click())
    steps.append(("back to the order form, the session kept", snapshot(driver, dialogs)))
    return steps


def test_both_targets_show_the_same_pages(sample_sites, browsers):
    seen = {target: scenario(sample_sites[target], browsers) for target in TARGETS}
    # The scenario did reach every page and what it shows (a run that went wrong alike on both
    # targets would compare equal).
    addresses = [urllib.parse.urlsplit(shown["address"]).path for _, shown in seen["jsp"]]
    assert addresses == ["/order-form.jsp"] * 4 + ["/catalog.jsp", "/confirm.jsp", "/order-form.jsp"], addresses
    first, refused = seen["jsp"][0][1], seen["jsp"][2][1]
    assert len(first["fields"]) > 30 and first["fields"]["email"]["value"] == "name@example.com", first["fields"]
    assert refused["fields"]["quantityBox"]["value"] == "12345" and "quantityBox" in " ".join(refused["dialogs"])

    differences = []
    for (step, jsp), (_, js) in zip(seen["jsp"], seen["js"]):
        if jsp != js:
            left = json.dumps(jsp, indent=1, sort_keys=True).splitlines()
            right = json.dumps(js, indent=1, sort_keys=True).splitlines()
            differences.append("after %s:\n%s" % (step, "\n".join(
                difflib.unified_diff(left, right, "jsp", "js", n=1, lineterm=""))))
    assert not differences, "\n\n".join(differences)
