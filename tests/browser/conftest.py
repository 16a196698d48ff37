"""Fixtures of the browser tests: the sample site served by `vxsp run` on a
free loopback port, and headless Chromium browsers driven by Selenium.

Run by ctest (label `browser`), or by hand:
    /usr/bin/python3 -m pytest tests/browser --vxsp build/vxsp
"""
import os
import pathlib
import shutil
import signal
import subprocess
import tempfile
import threading
import time

import pytest
from selenium import webdriver
from selenium.webdriver.chrome.service import Service

REPO = pathlib.Path(__file__).resolve().parents[2]
START_LIMIT = 180  # seconds for vxsp run to build the site and start the server
STOP_LIMIT = 60  # seconds for the server to check its sessions and stop


def pytest_addoption(parser):
    parser.addoption("--vxsp", default=str(REPO / "build" / "vxsp"), help="the vxsp program to test")
    parser.addoption("--screenshots", default=None, help="folder for the screenshots of the pages tested")


class RunningSite:
    """`vxsp run` of a site folder on a free port on 127.0.0.1. Starts with a
    bounded wait for the URL it prints; stop() ends it with SIGTERM (SIGKILL
    after STOP_LIMIT) and answers its exit code and output."""

    def __init__(self, vxsp, site, work):
        self.log_path = pathlib.Path(work).parent / "vxsp-run.log"
        self._log = open(self.log_path, "w", encoding="utf-8")
        self.process = subprocess.Popen(
            [vxsp, "run", "--port", "0", "--work", str(work), str(site)],
            stdout=subprocess.PIPE, stderr=self._log, stdin=subprocess.DEVNULL, text=True)
        self.output = []  # the lines of its standard output
        self._url_ready = threading.Event()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        if not self._url_ready.wait(START_LIMIT) or not self.output:
            self.stop()
            raise RuntimeError("vxsp run did not print its URL within %d s:\n%s" % (START_LIMIT, self.log()))
        self.url = self.output[0].strip()
        if not self.url.startswith("http://127.0.0.1:"):
            self.stop()
            raise RuntimeError("vxsp run printed %r instead of its URL:\n%s" % (self.url, self.log()))
        self.returncode = None

    def _read(self):
        for line in self.process.stdout:
            self.output.append(line.rstrip("\n"))
            self._url_ready.set()
        self._url_ready.set()

    def page(self, name):
        return self.url + name

    def log(self):
        self._log.flush()
        return self.log_path.read_text(encoding="utf-8", errors="replace")

    def stop(self):
        """Stops vxsp run as Ctrl-C would (once); answers its exit code."""
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(STOP_LIMIT)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self._reader.join(10)
        self._log.close()
        self.returncode = self.process.returncode
        return self.returncode


@pytest.fixture(scope="module")
def site(request):
    """The sample site (examples/site), served for the tests of one module."""
    scratch = tempfile.mkdtemp(prefix="vxsp-browser-")
    running = RunningSite(request.config.getoption("--vxsp"), REPO / "examples" / "site",
                          pathlib.Path(scratch) / "work")
    yield running
    running.stop()
    shutil.rmtree(scratch, ignore_errors=True)


class Browsers:
    """Makes headless Chromium browsers, each with a profile of its own (so
    with its own cookies and session), and closes them all at the end."""

    def __init__(self, screenshots):
        self._drivers = []
        self._profiles = []
        self._screenshots = screenshots

    def new(self):
        profile = tempfile.mkdtemp(prefix="vxsp-chromium-")
        self._profiles.append(profile)
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--disable-dev-shm-usage", "--window-size=1200,2000", "--user-data-dir=" + profile):
            options.add_argument(flag)
        # Alerts and confirmations are the page's behaviour: the tests answer them themselves.
        options.set_capability("unhandledPromptBehavior", "ignore")
        driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        driver.set_page_load_timeout(60)
        driver.set_script_timeout(30)
        self._drivers.append(driver)
        return driver

    def screenshot(self, driver, name):
        if self._screenshots:
            os.makedirs(self._screenshots, exist_ok=True)
            driver.save_screenshot(os.path.join(self._screenshots, name + ".png"))

    def close(self):
        for driver in self._drivers:
            try:
                driver.quit()
            except Exception:  # a browser that died already
                pass
        for profile in self._profiles:
            shutil.rmtree(profile, ignore_errors=True)


@pytest.fixture
def browsers(request):
    made = Browsers(request.config.getoption("--screenshots"))
    yield made
    made.close()


@pytest.fixture
def browser(browsers):
    return browsers.new()
