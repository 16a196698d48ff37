#!/usr/bin/env python3
"""A new user's first hour with vxsp, as a script: a small site with the usual
mistakes (a misspelt subcommand and option, a misspelt binding, a model that does
not read, a page without a model, an include fragment among the pages), each
command's output, then the mistakes fixed, the site built, a page renamed, and the
site built again with nothing rewritten.

The transcript (every command, what it printed on standard output and standard
error, its exit status, and the script's own observations as `# ...` lines) is
compared byte for byte with tests/data/walkthrough/transcript.txt; on a difference
the unified diff is printed. Elapsed times ("in 0.1 s") are the only text replaced,
by "in ... s". `--update` writes the transcript instead, for a change of wording that
is meant (read the diff before committing it).

Exit status: 0 the transcript is as expected, 1 it differs or an observation failed.
"""
import argparse
import difflib
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
DATA = HERE.parent / "data" / "walkthrough"


class Walk:
    def __init__(self, vxsp, folder):
        self.vxsp = vxsp
        self.folder = folder
        self.lines = []
        self.problems = []
        # What a user's terminal would not add: no colour, the C locale's messages.
        self.env = dict(os.environ, NO_COLOR="1", LC_ALL="C.UTF-8")
        self.env.pop("TERM", None)

    def run(self, *args):
        """Runs vxsp with `args` in the walk's folder; the transcript gets the
        command, its output (standard error's lines marked "!"), and its exit
        status."""
        result = subprocess.run([self.vxsp] + list(args), cwd=self.folder, capture_output=True, env=self.env,
                                timeout=120)
        self.lines.append("$ vxsp " + " ".join(args))
        for stream, mark in ((result.stdout, ""), (result.stderr, "! ")):
            text = stream.decode("utf-8", errors="replace").replace("\r\n", "\n")
            text = re.sub(r" in \d+(\.\d+)? s$", " in ... s", text, flags=re.M)
            self.lines.extend(mark + line for line in text.splitlines())
        self.lines.append("[exit %d]" % result.returncode)
        return result.returncode

    def note(self, text):
        self.lines.append("# " + text)

    def expect(self, condition, what):
        """An observation the transcript states; a false one is a failure of its own."""
        self.note(what if condition else "NOT TRUE: " + what)
        if not condition:
            self.problems.append(what)

    def path(self, name):
        return self.folder / name

    def edit(self, name, old, new):
        page = self.path(name)
        text = page.read_text(encoding="utf-8")
        if old not in text:
            self.problems.append("%s does not hold %r" % (name, old))
        page.write_text(text.replace(old, new), encoding="utf-8", newline="")
        self.note("fix: in %s, %r becomes %r" % (name, old, new))

    def write(self, name, text):
        self.path(name).write_text(text, encoding="utf-8", newline="")
        self.note("write %s:" % name)
        self.lines.extend("#   " + line for line in text.splitlines())

    def outputs(self, folder):
        """{relative path: modification time in ns} of the pages vxsp wrote under `folder`."""
        root = self.path(folder)
        return {str(p.relative_to(root)): p.stat().st_mtime_ns
                for p in sorted(root.rglob("*")) if p.is_file() and not p.name.startswith(".")}


def walk(vxsp, folder):
    w = Walk(vxsp, folder)
    shutil.copytree(DATA / "shop", folder / "shop")

    w.note("A typo in the subcommand, then in an option: vxsp names the nearest one.")
    w.run("biuld", "--target", "jsp", "-o", "out", "shop")
    w.run("build", "--target", "jsp", "--exlude", "includes/", "-o", "out", "shop")

    w.note("Check the whole site first. The model that does not read is reported; the binding to 'qty',")
    w.note("which only follows from it, is not.")
    w.run("check", "shop")

    w.note("Build anyway (the target in any case): pages with errors are refused, the rest is written.")
    w.run("build", "--target", "JSP", "-o", "out", "shop")
    w.expect(sorted(w.outputs("out")) == ["about.jsp"], "only about.jsp was written")

    w.note("A single page with no model beside it: built with an empty model and a warning.")
    w.run("build", "--target", "jsp", "-o", "single/about.jsp", "shop/about.html")
    built = w.path("single/about.jsp").read_bytes()
    w.expect(b"\r" not in built and built.count(b"\n") > 10,
             "single/about.jsp ends every line in LF, as shop/about.html does")

    w.note("A page that cannot be read is a finding of its own in JSON.")
    w.run("check", "--json", "shop/missing.html")

    w.note("Fix the mistakes; leave the include fragments out; put the target in vxsp.toml.")
    w.edit("shop/order.html", "<Page Varaible>", "<Page Variable>")
    w.edit("shop/thanks.vxmodel", "param('qty''0'\n", "param('qty''0')\n")
    w.write("shop/.vxspignore", "# fragments included by the pages, not pages\nincludes/\n")
    w.write("shop/vxsp.toml", 'target = "jsp"\n')
    w.run("check", "shop")
    w.run("build", "-o", "out", "shop")
    w.expect(w.path("out/order.jsp").read_bytes().count(b"\r") == 0, "out/order.jsp ends every line in LF")
    w.expect(sorted(w.outputs("out")) == ["about.jsp", "order.jsp", "thanks.jsp"],
             "out holds about.jsp, order.jsp and thanks.jsp")

    w.note("Rename a page: its old output goes.")
    w.path("shop/about.html").rename(w.path("shop/info.html"))
    w.note("renamed shop/about.html to shop/info.html")
    w.run("build", "-o", "out", "shop")
    w.expect(sorted(w.outputs("out")) == ["info.jsp", "order.jsp", "thanks.jsp"],
             "out holds info.jsp, order.jsp and thanks.jsp")

    w.note("Build again: nothing changed, nothing is rewritten.")
    before = w.outputs("out")
    w.run("build", "-o", "out", "shop")
    w.expect(w.outputs("out") == before, "every output in out kept its time stamp")
    return w


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--vxsp", required=True)
    parser.add_argument("--update", action="store_true")
    options = parser.parse_args()
    expected_path = DATA / "transcript.txt"
    with tempfile.TemporaryDirectory(prefix="vxsp-walkthrough-") as folder:
        w = walk(str(pathlib.Path(options.vxsp).resolve()), pathlib.Path(folder))
    actual = "\n".join(w.lines) + "\n"
    if options.update:
        expected_path.write_text(actual, encoding="utf-8")
        print("wrote", expected_path)
        return 0 if not w.problems else 1
    expected = expected_path.read_text(encoding="utf-8") if expected_path.exists() else ""
    failed = False
    if actual != expected:
        sys.stdout.writelines(difflib.unified_diff(expected.splitlines(True), actual.splitlines(True),
                                                   str(expected_path), "this run"))
        failed = True
    for problem in w.problems:
        print("not true:", problem)
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
