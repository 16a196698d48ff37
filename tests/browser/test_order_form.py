"""The sample order form and the pages it leads to, served by `vxsp run` and
driven in headless Chromium as a person would. Every assertion reads the DOM
the browser shows. The tests share one server; the last one stops it and
checks that every session it held serialises."""
import re
import threading
import urllib.parse

import pytest
from selenium.webdriver.common.by import By

from browsing import (check_radio, checked_radio, choose, field, follow, open_page, page_errors, selected,
                      set_checkbox, text_of, type_into, value)

ORDER_FORM = "order-form.jsp"


def press(driver, name):
    """Presses the button `name` (its ServerAction runs on the server); answers the dialogs shown."""
    return follow(driver, lambda: field(driver, name).click())


def click_total(driver):
    """Clicks the total, a static text whose ServerAction adds one to the quantity."""
    total = driver.find_element(By.XPATH, "//p[starts-with(normalize-space(.), 'Total:')]/span")
    return follow(driver, total.click)


def fill_customer(driver, name):
    # The name is required: its Validate refuses an empty one. The page binds the name and the
    # notes to one variable, customerName, and each post sets it from both in page order, so
    # the notes (posted as they were shown) have the last word and the name is not shown back.
    type_into(driver, "fullName", name)


def test_first_visit_shows_initial_values(site, browsers):
    driver = browsers.new()
    open_page(driver, site.page(ORDER_FORM))
    assert value(driver, "quantityBox") == "1"  # FirstTime sets it
    assert value(driver, "email") == "name@example.com"
    assert selected(driver, "size") == "M"
    assert checked_radio(driver, "delivery") == "express"
    assert field(driver, "newsletterBox").is_selected()
    assert page_errors(driver) == []
    browsers.screenshot(driver, "order-form-first-visit")


def test_values_survive_a_post_back_and_server_actions_change_variables(site, browsers):
    driver = browsers.new()
    open_page(driver, site.page(ORDER_FORM))
    fill_customer(driver, "Ada Lovelace")
    type_into(driver, "email", "ada@example.com")
    choose(driver, "size", "L")
    check_radio(driver, "delivery", "pickup")
    check_radio(driver, "payment", "invoice")
    set_checkbox(driver, "giftWrapBox", True)
    set_checkbox(driver, "newsletterBox", False)

    dialogs = click_total(driver)  # ServerAction: quantity = quantity + 1
    assert dialogs == []
    assert page_errors(driver) == []
    assert value(driver, "quantityBox") == "2"
    assert value(driver, "email") == "ada@example.com"
    assert selected(driver, "size") == "L"
    assert checked_radio(driver, "delivery") == "pickup"
    assert checked_radio(driver, "payment") == "invoice"
    assert field(driver, "giftWrapBox").is_selected()
    assert not field(driver, "newsletterBox").is_selected()

    press(driver, "recalculate")  # ServerAction: quantity = quantity + 0
    assert value(driver, "quantityBox") == "2"
    assert selected(driver, "size") == "L"
    browsers.screenshot(driver, "order-form-after-post-back")


def test_bad_quantity_is_refused_and_kept(site, browsers):
    driver = browsers.new()
    open_page(driver, site.page(ORDER_FORM))
    fill_customer(driver, "Ada Lovelace")
    type_into(driver, "quantityBox", "12345")  # Validate: fewer than 5 characters

    dialogs = press(driver, "recalculate")
    errors = page_errors(driver)
    assert errors, "the page lists no error for the refused quantity"
    assert any("quantityBox" in error for error in errors), errors
    assert value(driver, "quantityBox") == "12345"
    # The page asks for its errors in an alert too.
    assert len(dialogs) == 1 and "quantityBox" in dialogs[0], dialogs
    browsers.screenshot(driver, "order-form-validation-error")

    fill_customer(driver, "Ada Lovelace")
    type_into(driver, "quantityBox", "3")
    press(driver, "recalculate")
    assert page_errors(driver) == []
    assert value(driver, "quantityBox") == "3"


def test_placing_the_order_redirects_to_the_destination_with_the_session(site, browsers):
    driver = browsers.new()
    open_page(driver, site.page(ORDER_FORM))
    fill_customer(driver, "Ada Lovelace")
    check_radio(driver, "payment", "invoice")  # session variable "payment"
    type_into(driver, "discountBox", "0.25")  # session variable "discount"

    dialogs = press(driver, "placeOrder")  # asks to confirm, then redirects
    assert dialogs == ["Place the order now?"]
    assert urllib.parse.urlsplit(driver.current_url).path == "/confirm.jsp"
    assert text_of(driver, "payment") == "invoice"
    assert text_of(driver, "discount") == "0.25"
    browsers.screenshot(driver, "confirm")

    # The session keeps them for the order form too.
    open_page(driver, site.page(ORDER_FORM))
    assert checked_radio(driver, "payment") == "invoice"
    assert value(driver, "discountBox") == "0.25"


def test_link_carries_its_arguments_in_the_address(site, browsers):
    driver = browsers.new()
    open_page(driver, site.page(ORDER_FORM))
    fill_customer(driver, "Ada Lovelace")
    type_into(driver, "quantityBox", "3")
    choose(driver, "size", "S")
    press(driver, "recalculate")  # the link's arguments are taken from the page as it is rendered

    follow(driver, lambda: driver.find_element(By.LINK_TEXT, "Back to the catalogue").click())
    address = urllib.parse.urlsplit(driver.current_url)
    arguments = urllib.parse.parse_qs(address.query)
    assert address.path == "/catalog.jsp"
    assert arguments.get("orderId") == ["42"]
    assert arguments.get("qty") == ["3"]
    assert arguments.get("size") == ["S"]
    assert arguments.get("discount") == ["0.5"]
    assert text_of(driver, "orderId") == "42"
    assert text_of(driver, "qty") == "3"
    assert text_of(driver, "size") == "S"
    browsers.screenshot(driver, "catalog")


def post_markup(driver, site, fields, textarea_text=None):
    """Types markup into `fields` (and the notes), presses Recalculate; answers the scripts of
    the page that comes back that were injected: script elements holding an injected statement.
    The page's own scripts may quote the posted text (in the errors they show), as data."""
    open_page(driver, site.page(ORDER_FORM))
    for name, text in fields.items():
        if name == "promoCode":  # a control named by its ID
            driver.find_element(By.ID, name).send_keys(text)
        elif name == "sessionToken":  # hidden: what a forged post would send
            driver.execute_script("document.getElementsByName(arguments[0])[0].value = arguments[1];", name, text)
        else:
            type_into(driver, name, text)
    if textarea_text is not None:
        type_into(driver, "notes", textarea_text)
    press(driver, "recalculate")
    scripts = [(script.get_attribute("textContent") or "").strip()
               for script in driver.find_elements(By.TAG_NAME, "script")]
    return [text for text in scripts if text.startswith("window.vxInjected")]


def test_markup_typed_into_fields_stays_text(site, browsers):
    driver = browsers.new()
    markup = '"><script>window.vxInjected = 1</script>'
    names = ("fullName", "email", "pin", "quantityBox", "discountBox", "promoCode", "sessionToken")
    assert post_markup(driver, site, {name: markup for name in names}) == []
    assert driver.execute_script("return typeof window.vxInjected") == "undefined"
    # Shown back as the text that was typed.
    assert value(driver, "email") == markup
    assert value(driver, "quantityBox") == markup  # refused by Validate, and kept


def test_markup_typed_into_a_textarea_stays_text(site, browsers):
    driver = browsers.new()
    markup = '</textarea><script>window.vxInjected = 2</script>'
    assert post_markup(driver, site, {"fullName": "Ada Lovelace"}, textarea_text=markup) == []
    assert driver.execute_script("return typeof window.vxInjected") == "undefined"
    assert value(driver, "notes") == markup


def test_parallel_clients_see_their_own_values(site, browsers):
    count = 3
    drivers = [browsers.new() for _ in range(count)]
    together = threading.Barrier(count, timeout=120)
    failures = []

    def client(index, driver):
        try:
            email = "client%d@example.com" % index
            discount = "0.%d" % (index + 1)
            open_page(driver, site.page(ORDER_FORM))
            for round_ in range(3):
                fill_customer(driver, "Client %d" % index)
                type_into(driver, "email", email)
                type_into(driver, "discountBox", discount)
                type_into(driver, "quantityBox", str(index + 1 + round_))
                together.wait()
                press(driver, "recalculate")
                seen = (value(driver, "email"), value(driver, "discountBox"), value(driver, "quantityBox"))
                if seen != (email, discount, str(index + 1 + round_)):
                    failures.append("client %d, round %d saw %r" % (index, round_, seen))
            fill_customer(driver, "Client %d" % index)
            press(driver, "placeOrder")
            if text_of(driver, "discount") != discount:
                failures.append("client %d's confirmation shows discount %r" % (index, text_of(driver, "discount")))
        except Exception as e:  # reported with the client's number
            failures.append("client %d: %r" % (index, e))
            together.abort()

    threads = [threading.Thread(target=client, args=(i, d)) for i, d in enumerate(drivers)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join(300)
    assert not any(thread.is_alive() for thread in threads), "a client did not finish"
    assert failures == []


def test_every_session_serialises_when_the_server_stops(site):
    """Runs last in this module: stops the server, which serialises and reads back every live session."""
    code = site.stop()
    summary = [line for line in site.output if line.startswith("sessions at stop:")]
    assert code == 0, site.log()
    assert len(summary) == 1, site.output
    match = re.match(r"sessions at stop: (\d+) serialised and read back", summary[0])
    assert match and int(match.group(1)) >= 10, summary[0]  # at least one for each browser above
    assert "failed" not in summary[0]
