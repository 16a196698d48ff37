#!/usr/bin/python3
"""Speed of `vxsp studio` as an author meets it, measured in headless Chromium:

  - edit to code: from a change in the property panel (a text field's initial
    value) and in the model editor (a variable's initial value) of the order
    form to the regenerated JSP shown and painted (goal: 50 ms);
  - site list: a site of PAGES pages (default 2,000: the example pages and the
    test fixture pages in turn, each with its model, in nested folders), from
    navigation to the list shown and painted (goal: 1 s), and until the check
    status of every page is in.

Usage: /usr/bin/python3 bench/studio.py [EDITS] [PAGES]   (defaults 40 and 2000)
VXSP names the vxsp to measure (default build/vxsp). The figures are the
median, 90th percentile and largest of the runs. Run it under the build lock:
  flock /tmp/vx-build.lock /usr/bin/python3 bench/studio.py
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
VXSP = os.environ.get("VXSP", os.path.join(ROOT, "build", "vxsp"))


def make_site(folder, pages):
    templates = [os.path.join(ROOT, "examples", "order-form.html"), os.path.join(ROOT, "examples", "shop.html")]
    fixtures = os.path.join(ROOT, "tests", "data", "pages")
    templates += sorted(os.path.join(fixtures, f) for f in os.listdir(fixtures) if f.endswith(".html"))
    for i in range(pages):
        template = templates[i % len(templates)]
        target = os.path.join(folder, f"part{i % 10}", f"sub{i % 4}")
        os.makedirs(target, exist_ok=True)
        shutil.copy(template, os.path.join(target, f"page{i}.html"))
        model = template[:-len(".html")] + ".vxmodel"
        if os.path.exists(model):
            shutil.copy(model, os.path.join(target, f"page{i}.vxmodel"))


class Studio:
    def __init__(self, site):
        self.process = subprocess.Popen([VXSP, "studio", site], stdout=subprocess.PIPE, text=True)
        self.url = re.search(r"http://\S+/", self.process.stdout.readline()).group(0)

    def stop(self):
        self.process.terminate()
        self.process.wait()


def browser():
    options = Options()
    for argument in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--window-size=1600,1000", "--user-data-dir=" + tempfile.mkdtemp(prefix="vx-bench-chromium-")):
        options.add_argument(argument)
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    return webdriver.Chrome(service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"), options=options)


def wait_for(driver, script, timeout=30):
    end = time.time() + timeout
    while time.time() < end:
        value = driver.execute_script(script)
        if value:
            return value
        time.sleep(0.005)
    raise TimeoutError(script)


# Changes the field of `key` to `value` as a person does (input, then change)
# and answers the timing of that change once it is painted.
EDIT = """
const [key, value, done] = [arguments[0], arguments[1], arguments[arguments.length - 1]];
const before = window.vxStudioTimings.lastChange;
const field = document.querySelector(`[data-key="${key}"]`);
field.value = value;
field.dispatchEvent(new Event('input', {bubbles: true}));
field.dispatchEvent(new Event('change', {bubbles: true}));
const poll = () => {
  const now = window.vxStudioTimings.lastChange;
  if (now && now !== before && now.shown) done(now); else setTimeout(poll, 1);
};
poll();
"""


def parts(name, timings):
    """Where the time of the edits went, as medians."""
    def median(a, b):
        return statistics.median(t[b] - t[a] for t in timings)
    print(f"{'':<44} of which request and answer {median('started', 'received'):5.1f} ms, drawing "
          f"{median('received', 'applied'):5.1f} ms, painting {median('applied', 'shown'):5.1f} ms")


def summary(name, values, goal):
    values = sorted(values)
    p90 = values[min(len(values) - 1, int(len(values) * 0.9))]
    print(f"{name:<44} median {statistics.median(values):7.1f} ms   p90 {p90:7.1f} ms   max {values[-1]:7.1f} ms"
          f"   (goal {goal} ms, {len(values)} runs)")


def edits(driver, url, count):
    driver.get(url + "#/page/order-form.html")
    wait_for(driver, "return document.querySelectorAll('.control-list li').length === 49")
    driver.execute_script("document.querySelector('.control-list li[data-id=\"5\"]').click()")  # phone
    wait_for(driver, "return document.querySelector('[data-key=\"value\"]')")
    panel = []
    for i in range(count):
        timing = driver.execute_async_script(EDIT, "value", f"+43 1 234 {i}")
        assert "error" not in timing, timing
        panel.append(timing)
    driver.execute_script("document.querySelectorAll('.tabs .tab')[1].click()")
    wait_for(driver, "return document.querySelector('[data-key=\"variables-5-value\"]')")
    model = []
    for i in range(count):
        timing = driver.execute_async_script(EDIT, "variables-5-value", str(i + 2))
        assert "error" not in timing, timing
        model.append(timing)
    for name, timings in (("order form: property panel edit to JSP shown", panel),
                          ("order form: model editor edit to JSP shown", model)):
        summary(name, [t["shown"] - t["started"] for t in timings], 50)
        parts(name, timings)


def site_list(driver, url, pages, runs=3):
    shown = []
    checked = None
    for run in range(runs):
        driver.get("about:blank")
        driver.get(url)
        shown.append(wait_for(driver, "return window.vxStudioTimings && window.vxStudioTimings.siteShown", 60))
        rows = driver.execute_script("return document.querySelectorAll('table.pages tbody tr').length")
        assert rows == pages, rows
        if run == 0:
            checked = wait_for(driver, "return window.vxStudioTimings.siteChecked", 600)
    summary(f"site of {pages} pages: list shown", shown, 1000)
    print(f"{'site of %d pages: every status in (first load)' % pages:<44} {checked / 1000:7.2f} s")


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 40
    pages = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    work = tempfile.mkdtemp(prefix="vx-bench-studio-")
    driver = None
    studios = []
    try:
        small = os.path.join(work, "small")
        os.makedirs(small)
        for name in ("order-form.html", "order-form.vxmodel"):
            shutil.copy(os.path.join(ROOT, "examples", name), small)
        large = os.path.join(work, "large")
        make_site(large, pages)
        driver = browser()
        driver.set_script_timeout(60)
        studios.append(Studio(small))
        edits(driver, studios[-1].url, count)
        studios.append(Studio(large))
        site_list(driver, studios[-1].url, pages)
    finally:
        if driver:
            driver.quit()
        for studio in studios:
            studio.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
