"""What the studio's browser tests share: a site folder, a running
`vxsp studio` on it, and a headless Chromium driven through Selenium."""
import os
import re
import shutil
import subprocess
import tempfile

import pytest
from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service

SOURCE_DIR = os.environ.get("VX_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
VXSP = os.environ.get("VXSP", os.path.join(SOURCE_DIR, "build", "vxsp"))
SCREENSHOTS = os.environ.get("VX_STUDIO_SCREENSHOTS", os.path.join(SOURCE_DIR, "build", "studio-screenshots"))


@pytest.fixture
def site(tmp_path):
    """A site folder: the order form and the shop page with their models, and
    in drafts/ a page whose model is missing (errors) and one with warnings."""
    folder = tmp_path / "site"
    (folder / "drafts").mkdir(parents=True)
    for name in ("order-form.html", "order-form.vxmodel", "shop.html", "shop.vxmodel"):
        shutil.copy(os.path.join(SOURCE_DIR, "examples", name), folder / name)
    for name in ("bindings.html", "control-events.html", "control-events.vxmodel"):
        shutil.copy(os.path.join(SOURCE_DIR, "tests", "data", "pages", name), folder / "drafts" / name)
    return folder


@pytest.fixture
def studio(site):
    """The address `vxsp studio` prints for the site; the studio is stopped afterwards."""
    process = subprocess.Popen([VXSP, "studio", str(site)], stdout=subprocess.PIPE, text=True)
    try:
        line = process.stdout.readline()
        found = re.search(r"http://127\.0\.0\.1:\d+/[0-9a-f]+/", line)
        assert found, f"vxsp studio printed {line!r}"
        yield found.group(0)
    finally:
        process.terminate()
        assert process.wait(timeout=20) == 0


@pytest.fixture
def browser():
    options = Options()
    for argument in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--window-size=1600,1000", "--user-data-dir=" + tempfile.mkdtemp(prefix="vx-studio-chromium-")):
        options.add_argument(argument)
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    driver = webdriver.Chrome(service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"),
                              options=options)
    driver.set_window_size(1600, 1000)
    try:
        yield driver
    finally:
        driver.quit()


@pytest.fixture
def screenshot(browser):
    os.makedirs(SCREENSHOTS, exist_ok=True)

    def take(name):
        path = os.path.join(SCREENSHOTS, name + ".png")
        assert browser.save_screenshot(path), path
        return path
    return take
