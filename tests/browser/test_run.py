"""`vxsp run` as an author meets it, without a browser: a page edited while
the site is served is served as edited, and the WAR that `vxsp run --war`
writes runs in a Tomcat made of Debian's jars (the launcher pointed at the
WAR, with nothing of the site folder)."""
import pathlib
import shutil
import subprocess
import time
import urllib.request

import pytest

from conftest import REPO, START_LIMIT, RunningSite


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


def test_edited_pages_and_files_are_served_as_edited(request, tmp_path, site_copy):
    running = RunningSite(request.config.getoption("--vxsp"), site_copy, tmp_path / "work")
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
