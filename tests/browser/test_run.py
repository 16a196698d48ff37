"""`vxsp run` as an author meets it, without a browser: a page edited while
the site is served is served as edited, a mistake in a page's event script is
named with its control and line (both for each target, JSP and server
JavaScript), and the WAR that `vxsp run --war` writes runs in a Tomcat made of
Debian's jars (the launcher pointed at the WAR, with nothing of the site
folder)."""
import html
import pathlib
import re
import shutil
import subprocess
import time
import urllib.error
import urllib.parse
import urllib.request

import pytest

from conftest import REPO, START_LIMIT, TARGETS, RunningSite


def fetch(url):
    with urllib.request.urlopen(url, timeout=60) as answer:
        return answer.status, answer.read().decode("utf-8")


def wait_for(condition, limit, what):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.2)
    pytest.fail("%s within %d s" % (what, limit))


@pytest.fixture
def site_copy(tmp_path):
    site = tmp_path / "site"
    shutil.copytree(REPO / "examples" / "site", site, symlinks=False)
    return site


@pytest.mark.parametrize("target", TARGETS)
def test_edited_pages_and_files_are_served_as_edited(request, tmp_path, site_copy, target):
    running = RunningSite(request.config.getoption("--vxsp"), site_copy, tmp_path / "work", target)
    try:
        status, catalog = fetch(running.page("catalog.jsp"))
        assert status == 200 and "Small parcel box" in catalog

        page = site_copy / "catalog.html"
        page.write_text(page.read_text(encoding="utf-8").replace("Small parcel box", "Tiny parcel box"),
                        encoding="utf-8")
        (site_copy / "style.css").write_text("body { color: navy }\n", encoding="utf-8")
        wait_for(lambda: "Tiny parcel box" in fetch(running.page("catalog.jsp"))[1], 30, "the edited page served")
        assert fetch(running.page("style.css"))[1] == "body { color: navy }\n"

        # The page sources and object model texts are not served: they hold the server's code.
        for hidden in ("catalog.html", "catalog.vxmodel", "WEB-INF/src/Orders/CustomerAccount.java"):
            with pytest.raises(urllib.error.HTTPError) as refused:
                fetch(running.page(hidden))
            assert refused.value.code == 404, hidden
    finally:
        assert running.stop() == 0, running.log()


def fetch_any(url):
    """Status and page, also of an error page."""
    try:
        return fetch(url)
    except urllib.error.HTTPError as error:
        return error.code, error.read().decode("utf-8")


def post_form(url, fields):
    request = urllib.request.Request(url, data=urllib.parse.urlencode(fields).encode("ascii"), method="POST",
                                     headers={"Content-Type": "application/x-www-form-urlencoded"})
    try:
        with urllib.request.urlopen(request, timeout=60) as answer:
            return answer.status, answer.read().decode("utf-8")
    except urllib.error.HTTPError as error:
        return error.code, error.read().decode("utf-8")


def shown_text(page):
    """The text a browser shows of a plain page: no tags, references read."""
    return " ".join(html.unescape(re.sub(r"<[^>]+>", " ", page)).split())


@pytest.mark.parametrize("target", TARGETS)
def test_mistakes_in_event_scripts_name_the_page_the_control_and_the_line(request, tmp_path, site_copy, target):
    """A syntax error, and a call of a function that does not exist, in the quantity's Validate
    script: a JSP page does not compile for either; a server JavaScript page does not compile
    for the first and, for the second, fails when a post runs Validate (its ServerError
    answers false). Either way the answer is a plain error page that names the page, the
    control, the event and the line of the script, and shows no stack trace."""
    page = site_copy / "order-form.html"
    source = page.read_text(encoding="utf-8")
    validate = 'Validate="return sNewValue.length() < 5;"'
    assert validate in source
    running = RunningSite(request.config.getoption("--vxsp"), site_copy, tmp_path / "work", target)
    try:
        def served_after(edit):
            """The order form's answer once the page is built again with the Validate script `edit`."""
            built = running.log().count("rebuilt ")
            page.write_text(source.replace(validate, edit), encoding="utf-8")
            wait_for(lambda: running.log().count("rebuilt ") > built, 60, "the edited page built again")
            return fetch_any(running.page("order-form.jsp"))

        status, answer = served_after('Validate="return (sNewValue.length() < 5;"')
        shown = shown_text(answer)
        assert status == 500, shown
        assert "order-form" in shown and "control quantityBox Validate, line 1" in shown, shown
        assert "at org." not in answer and "Exception" not in shown, shown

        status, answer = served_after('Validate="return lengthOk(sNewValue);"')
        if target == "js":  # compiles; Validate runs on a post
            assert status == 200, shown_text(answer)
            state = re.search(r'state: "([^"]*)"', answer).group(1).replace("\\-", "-")
            status, answer = post_form(running.page("order-form.jsp"), {
                "__VXSTATE": state, "__VXACTION": "recalculate", "fullName": "Ada", "quantityBox": "3"})
        shown = shown_text(answer)
        assert status == 500, shown
        assert "order-form" in shown and "control quantityBox Validate, line 1" in shown, shown
        assert "at org." not in answer, shown
    finally:
        assert running.stop() == 0, running.log()


def test_war_runs_in_a_tomcat_of_its_own(request, tmp_path, site_copy):
    vxsp = request.config.getoption("--vxsp")
    war = tmp_path / "order.war"
    built = subprocess.run([vxsp, "run", "--work", str(tmp_path / "work"), "--war", str(war), str(site_copy)],
                           capture_output=True, text=True, timeout=300)
    assert built.returncode == 0, built.stderr
    shutil.rmtree(site_copy)
    shutil.rmtree(tmp_path / "work")

    runtime = pathlib.Path(vxsp).resolve().parent / "runtime"
    class_path = str(runtime / "vxsp-server.jar") + ":" + (runtime / "vxsp-server.classpath").read_text().strip()
    tomcat = subprocess.Popen(["java", "-cp", class_path, "vxserverpage.server.Launcher", "--webapp", str(war),
                               "--work", str(tmp_path / "tomcat"), "--port", "0"],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        line = tomcat.stdout.readline()  # bounded by the launcher's own start limit
        if not line.startswith("serving http://127.0.0.1:"):
            tomcat.kill()
            pytest.fail("the launcher did not serve the WAR: %r\n%s" % (line, tomcat.communicate()[1]))
        url = line.split(" ", 1)[1].strip()
        status, form = fetch(url + "order-form.jsp")
        assert status == 200
        assert 'name="fullName"' in form.replace("NAME=", "name=")
    finally:
        tomcat.terminate()
        tomcat.wait(START_LIMIT)
