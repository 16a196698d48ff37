#!/usr/bin/env python3
"""Checks the author's reference in docs/ against the vxsp program it documents.

The reference marks what can be checked; this script finds the marks and checks them
by running vxsp (it includes no C++ header, so it does not care how the sources are
arranged):

- Fenced blocks with `example=NAME` belong to one example, run in a folder of its own,
  in document order:
    - `file=PATH`: the block is written to PATH, as it stands;
    - `sh`: each line `$ COMMAND` is run with bash in the example's folder, `vxsp` being
      the program under test; the lines up to the next `$` line are its expected standard
      output, compared exactly (when there are none, it prints nothing). The
      command must exit with 0, or with N when it ends in a comment `# exits with N`;
    - `output=PATH`: the file PATH the commands wrote must equal the block;
    - `http` and `html ... answer`: requests to the example served by `vxsp run` and the
      page they answer (only with --served); an answer flagged `contains` lists lines the
      page must hold, an `http` block with `site=DIR` serves DIR of the checkout (with
      the example's files added) instead of the example's files alone.
  The folder starts with a copy of the shipped sample, `examples/`. Afterwards every page
  of the example with a model of its stem beside it must pass
  `vxsp check` without a finding, so the examples build also where `build` checks first.
- Every `vxmodel` block must read with `vxsp model` (exit 0), or fail (exit 1) when it
  carries the flag `fails`.
- A table after `<!-- checked: NAME -->` is compared with what vxsp generates for a page
  made from the table (see the check_* functions below).
- A `sh` block that runs vxsp outside an example fails the check, unless it is marked
  `served=NAME`: the `vxsp run` of an example that --served serves.
- Every relative link between the reference's files names an existing file.

Listings cannot show line ends: the generated code ends its lines in CR LF, so every
CR LF of vxsp's output is read as LF before comparing; everything else, trailing blanks
and tabs included, is compared byte for byte.

Exit status: 0 all checks passed, 1 some failed, 77 (--served only) skipped because
the server is not built or java is missing.
"""
import argparse
import difflib
import http.cookiejar
import json
import os
import pathlib
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

SKIPPED = 77
STATE_PLACEHOLDER = "\u2026"  # "…" in a POST body stands for the last answer's page state
REQUIRED_TABLES = ("control-kinds", "control-events", "page-events", "control-bindings")


class Block:
    def __init__(self, path, line, lang, attrs, flags, text):
        self.path, self.line, self.lang, self.attrs, self.flags, self.text = path, line, lang, attrs, flags, text

    def where(self):
        return "%s:%d" % (self.path.name, self.line)


class Failures:
    def __init__(self):
        self.items = []

    def add(self, where, message):
        self.items.append("%s: %s" % (where, message))


def read_blocks(path):
    """The fenced blocks of a Markdown file, with their info strings parsed."""
    blocks, lines = [], path.read_text(encoding="utf-8").split("\n")
    i = 0
    while i < len(lines):
        opening = re.match(r"^```(\S*)\s*(.*)$", lines[i])
        if not opening:
            i += 1
            continue
        start, body = i + 1, []
        i += 1
        while i < len(lines) and lines[i] != "```":
            body.append(lines[i])
            i += 1
        attrs, flags = {}, set()
        for token in opening.group(2).split():
            key, equals, value = token.partition("=")
            if equals:
                attrs[key] = value
            else:
                flags.add(token)
        text = "\n".join(body) + "\n" if body else ""
        blocks.append(Block(path, start, opening.group(1), attrs, flags, text))
        i += 1
    return blocks


def read_tables(path):
    """{name: (line, rows)} for each table marked `<!-- checked: NAME -->`; a row is its
    list of cells, the header and the separator left out."""
    tables, lines = {}, path.read_text(encoding="utf-8").split("\n")
    for number, line in enumerate(lines):
        mark = re.match(r"^<!-- checked: (\S+) -->$", line)
        if not mark:
            continue
        rows = []
        for row in lines[number + 1:]:
            if not row.startswith("|"):
                break
            rows.append([cell.strip() for cell in row.strip().strip("|").split("|")])
        tables[mark.group(1)] = (number + 1, rows[2:])
    return tables


def code_spans(cell):
    return re.findall(r"`([^`]*)`", cell)


def lf(text):
    return text.replace("\r\n", "\n")


def show_diff(expected, actual):
    diff = difflib.unified_diff(expected.splitlines(True), actual.splitlines(True), "documented", "actual", n=2)
    return "".join(line if line.endswith("\n") else line + "\n" for line in diff).replace("\t", "\\t")


class Vxsp:
    def __init__(self, program):
        self.program = str(pathlib.Path(program).resolve())
        self.bin = tempfile.mkdtemp(prefix="vxsp-docs-bin-")
        os.symlink(self.program, os.path.join(self.bin, "vxsp"))
        self.env = dict(os.environ, PATH=self.bin + os.pathsep + os.environ.get("PATH", ""), NO_COLOR="1")

    def run(self, args, cwd=None):
        return subprocess.run([self.program] + args, cwd=cwd, capture_output=True, env=self.env)

    def shell(self, command, cwd):
        return subprocess.run(["bash", "-c", command], cwd=cwd, capture_output=True, env=self.env)

    def generate(self, target, page, model=None):
        args = ["generate", "--target", target, "--json"] + (["--model", str(model)] if model else []) + [str(page)]
        result = self.run(args)
        if result.returncode != 0:
            raise RuntimeError("vxsp %s failed: %s" % (" ".join(args), result.stderr.decode(errors="replace")))
        return json.loads(result.stdout)

    def close(self):
        shutil.rmtree(self.bin, ignore_errors=True)


# --- examples -------------------------------------------------------------------------

def group_examples(blocks, failures):
    examples = {}
    for block in blocks:
        name = block.attrs.get("example")
        if name is None:
            continue
        examples.setdefault(name, []).append(block)
    for name, members in examples.items():
        if len({block.path for block in members}) > 1:
            failures.add(members[0].where(), "example %s is spread over several files" % name)
    return examples


def parse_commands(block):
    """[(command, expected stdout or None, expected exit status)] of an sh block."""
    commands = []
    for line in block.text.splitlines():
        if line.startswith("$ "):
            command = line[2:]
            status = re.search(r"#\s*exits with (\d+)\s*$", command)
            commands.append([command, [], int(status.group(1)) if status else 0])
        elif commands:
            commands[-1][1].append(line)
    return [(command, "\n".join(out) + "\n" if out else "", status) for command, out, status in commands]


def run_example(name, members, vxsp, source, failures):
    folder = pathlib.Path(tempfile.mkdtemp(prefix="vxsp-docs-%s-" % name))
    try:
        # Every example may use the shipped sample, as a new user would from the checkout.
        shutil.copytree(source / "examples", folder / "examples", symlinks=True)
        for block in members:
            if "file" in block.attrs:
                target = folder / block.attrs["file"]
                target.parent.mkdir(parents=True, exist_ok=True)
                target.write_text(block.text, encoding="utf-8", newline="")
            elif block.lang == "sh":
                for command, expected, status in parse_commands(block):
                    result = vxsp.shell(command, folder)
                    if result.returncode != status:
                        failures.add(block.where(), "`%s` exited with %d, not %d: %s" % (
                            command, result.returncode, status, result.stderr.decode(errors="replace").strip()))
                    actual = lf(result.stdout.decode("utf-8", errors="replace"))
                    if expected is not None and actual != expected:
                        failures.add(block.where(), "`%s` printed otherwise:\n%s" % (command, show_diff(expected, actual)))
            elif "output" in block.attrs:
                produced = folder / block.attrs["output"]
                if not produced.is_file():
                    failures.add(block.where(), "the example wrote no %s" % block.attrs["output"])
                    continue
                actual = lf(produced.read_bytes().decode("utf-8", errors="replace"))
                if actual != block.text:
                    failures.add(block.where(), "%s differs:\n%s" % (block.attrs["output"], show_diff(block.text, actual)))
        for page in sorted(folder.glob("*.htm*")):
            model = page.with_suffix(".vxmodel")
            args = ["check"] + (["--model", str(model)] if model.is_file() else []) + [str(page)]
            result = vxsp.run(args, cwd=folder)
            findings = (result.stdout + result.stderr).decode(errors="replace").strip()
            if result.returncode != 0 or findings:
                failures.add(members[0].where(), "example %s: vxsp check %s reports:\n%s" % (name, page.name, findings))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def check_unrun_commands(blocks, examples, failures):
    """A vxsp command in a block that is no example would never be run: each must be one,
    or be marked `served=NAME`, naming the example whose serving docs.served checks."""
    served = {name for name, members in examples.items() if any(b.lang == "http" for b in members)}
    for block in blocks:
        if block.lang != "sh" or "example" in block.attrs:
            continue
        if not re.search(r"^(\$ )?vxsp\b", block.text, re.M):
            continue
        if block.attrs.get("served") not in served:
            failures.add(block.where(), "a vxsp command that no check runs: mark the block example=NAME "
                         "(or served=NAME for `vxsp run` of a served example)")


def check_models(blocks, vxsp, failures):
    with tempfile.TemporaryDirectory(prefix="vxsp-docs-models-") as folder:
        for block in blocks:
            if block.lang != "vxmodel":
                continue
            model = pathlib.Path(folder) / "model.vxmodel"
            model.write_text(block.text, encoding="utf-8", newline="")
            result = vxsp.run(["model", str(model)])
            expected = 1 if "fails" in block.flags else 0
            if result.returncode != expected:
                failures.add(block.where(), "vxsp model exits with %d, not %d: %s" % (
                    result.returncode, expected, result.stderr.decode(errors="replace").strip()))


# --- checked tables -------------------------------------------------------------------

def sample_tags(cell):
    return [span for span in code_spans(cell) if span.startswith("<")]


def control_tag(sample, name, extra=""):
    """The sample tag made a control named `name`, closed unless it is an INPUT."""
    tag = re.match(r"<(\w+)", sample).group(1)
    opening = sample[:-1] + ' NAME="%s" VXSERVERSCRIPTABLE%s>' % (name, extra)
    return opening if tag.upper() == "INPUT" else opening + "</%s>" % tag


def kind_samples(kind_rows):
    """{kind: first sample tag} from the control kind table."""
    samples = {}
    for row in kind_rows:
        samples.setdefault(row[1], sample_tags(row[0])[0])
    return samples


def write_page(folder, name, body, body_attributes=""):
    page = pathlib.Path(folder) / name
    page.write_text("<HTML>\n<BODY%s>\n<FORM>\n%s\n</FORM>\n</BODY>\n</HTML>\n" % (body_attributes, body), encoding="utf-8")
    return page


def controls_listing(vxsp, page):
    """[(name, kind, JSP class, server JavaScript class)] as `vxsp controls` prints them."""
    result = vxsp.run(["controls", str(page)])
    lines = result.stdout.decode().splitlines()
    header = lines[0]
    starts = [header.index(column) for column in ("NAME", "TAG", "KIND", "JSP CLASS", "JS CLASS")]
    rows = []
    for line in lines[1:]:
        cells = [line[a:b].strip() for a, b in zip(starts, starts[1:] + [None])]
        rows.append((cells[0], cells[2], cells[3], cells[4]))
    return rows


def documented_js_class(cell, name):
    if "NAME___Create" in cell:
        return name + "___Create()"
    if cell.startswith("none"):
        return "-"
    return code_spans(cell)[0]


def check_control_kinds(rows, where, vxsp, folder, source, failures):
    controls, expected = [], {}
    for row in rows:
        for sample in sample_tags(row[0]):
            name = "c%d" % len(controls)
            controls.append(control_tag(sample, name))
            expected[name] = (sample, row[1], code_spans(row[2])[0], documented_js_class(row[3], name))
    page = write_page(folder, "kinds.html", "\n".join(controls))
    listed = {name: (kind, jsp, js) for name, kind, jsp, js in controls_listing(vxsp, page)}
    for name, (sample, kind, jsp, js) in expected.items():
        actual = listed.get(name)
        # A radio group is listed with the number of its buttons ("radio group of 1").
        if actual is None or not (actual[0] == kind or actual[0].startswith(kind + " of ")) or actual[1:] != (jsp, js):
            failures.add(where, "%s is documented as %s, %s, %s; vxsp controls lists %s" % (sample, kind, jsp, js, actual))
    # Every kind the tool finds on the test suite's and the examples' pages is documented.
    documented = {row[1] for row in rows}
    pages = sorted(source.glob("tests/data/pages/*.htm*")) + sorted(source.glob("examples/**/*.htm*"))
    for fixture in pages:
        for name, kind, _, _ in controls_listing(vxsp, fixture):
            kind = re.sub(r" of \d+$", "", kind)
            if kind not in documented:
                failures.add(where, "kind '%s' (control %s of %s) is not in the table" % (kind, name, fixture.name))
                documented.add(kind)


def kinds_of(cell):
    return [kind.strip() for kind in cell.split(",")]


def event_headers(text, target):
    """{(control, event): signature} of the event handlers in a generated text; server
    JavaScript signatures with the control's name written NAME."""
    pattern = r"^\tpublic (.+?) \{ // \{\{ EVENT\(\"([^\"]*)\",\"([^\"]*)\"\)" if target == "jsp" else \
        r"^function (.+?) \{ // \{\{ EVENT\(\"([^\"]*)\",\"([^\"]*)\"\)"
    headers = {}
    for signature, control, event in re.findall(pattern, text, re.M):
        if target == "js":
            prefix = "vxPage_" if control == "window" else control + "_"
            if signature.startswith(prefix):
                signature = ("vxPage_" if control == "window" else "NAME_") + signature[len(prefix):]
        headers[(control, event)] = signature
    return headers


def documented_signature(cell):
    spans = code_spans(cell)
    return spans[0] if spans else None


def check_control_events(rows, where, kind_rows, vxsp, folder, failures):
    samples = kind_samples(kind_rows)
    documented = {}  # (kind, event) -> (JSP signature, server JavaScript signature)
    for row in rows:
        event = code_spans(row[1])[0]
        for kind in kinds_of(row[0]):
            if kind not in samples:
                failures.add(where, "kind '%s' is not in the control kind table" % kind)
                continue
            documented[(kind, event)] = (documented_signature(row[2]), documented_signature(row[3]))
    # Every control carries every event attribute documented for any kind, so a handler
    # of an event the table does not give its kind shows up too.
    events = sorted({event for _, event in documented} | {"OnClick", "Click", "Change"})
    scripts = "".join(' %s="x%d();"' % (event, number) for number, event in enumerate(events))
    names = {kind: "k%d" % number for number, kind in enumerate(samples)}
    page = write_page(folder, "events.html", "\n".join(
        control_tag(samples[kind], names[kind], scripts) for kind in samples))
    for target, column in (("jsp", 0), ("js", 1)):
        generated = vxsp.generate(target, page)
        headers = event_headers(generated["declaration"] if target == "jsp" else generated["script"], target)
        for kind, name in names.items():
            actual = {event: signature for (control, event), signature in headers.items() if control == name}
            expected = {event: signatures[column] for (k, event), signatures in documented.items()
                        if k == kind and signatures[column] is not None}
            if actual != expected:
                failures.add(where, "%s events of kind %s: documented %s, generated %s" % (target, kind, expected, actual))


PAGE_EVENTS_PROBE = ("ItemChanged", "ServerAction", "Create", "OnDBError", "Click")


def check_page_events(rows, where, vxsp, folder, failures):
    documented = {code_spans(row[0])[0]: (documented_signature(row[1]), documented_signature(row[2])) for row in rows}
    events = sorted(set(documented) | set(PAGE_EVENTS_PROBE))
    attributes = "".join(' %s="x%d();"' % (event, number) for number, event in enumerate(events))
    page = write_page(folder, "page-events.html", "", attributes)
    for target, column in (("jsp", 0), ("js", 1)):
        generated = vxsp.generate(target, page)
        headers = event_headers(generated["declaration"] if target == "jsp" else generated["script"], target)
        actual = {event: signature for (control, event), signature in headers.items() if control == "window"}
        expected = {event: signatures[column] for event, signatures in documented.items()}
        if actual != expected:
            failures.add(where, "%s page events: documented %s, generated %s" % (target, expected, actual))


def classes_with_binding(declaration):
    """Names of the controls whose JSP control class has binding methods."""
    bound, current = set(), None
    for line in declaration.splitlines():
        opening = re.match(r"^class (\w+)_class extends ", line)
        if opening:
            current = opening.group(1)
        elif line.startswith("} // end of "):
            current = None
        elif current and "public void getBindValue()" in line:
            bound.add(current)
    return bound


def check_control_bindings(rows, where, kind_rows, event_rows, vxsp, folder, failures):
    samples = kind_samples(kind_rows)
    events = sorted({code_spans(row[1])[0] for row in event_rows})
    binding = ' VXBINDCOMPONENT="<Page Variable>" VXBINDATTRIBUTE="bound"'
    with_events = binding + "".join(' %s="x();"' % event for event in events)
    documented, controls = {}, []
    for row in rows:
        answer = row[1].split()[0].strip(":").lower()
        for kind in kinds_of(row[0]):
            documented[kind] = answer
    for number, kind in enumerate(samples):
        controls.append(control_tag(samples[kind], "plain%d" % number, binding))
        controls.append(control_tag(samples[kind], "evented%d" % number, with_events))
    page = write_page(folder, "bindings.html", "\n".join(controls))
    model = pathlib.Path(folder) / "bindings.vxmodel"
    model.write_text("var('bound''''P''''RW''String')\n", encoding="utf-8")
    bound = classes_with_binding(vxsp.generate("jsp", page, model)["declaration"])
    for number, kind in enumerate(samples):
        actual = ("plain%d" % number in bound, "evented%d" % number in bound)
        expected = {"yes": (True, True), "only": (False, True), "no": (False, False)}.get(documented.get(kind))
        if actual != expected:
            failures.add(where, "JSP binding methods of kind %s: documented '%s', generated without events %s, with "
                         "events %s" % (kind, documented.get(kind), actual[0], actual[1]))


def check_tables(tables, vxsp, source, failures):
    found = {}
    for path, named in tables.items():
        for name, (line, rows) in named.items():
            found[name] = ("%s:%d" % (path.name, line), rows)
    for name in REQUIRED_TABLES:
        if name not in found:
            failures.add("docs", "no table is marked <!-- checked: %s -->" % name)
            return
    with tempfile.TemporaryDirectory(prefix="vxsp-docs-tables-") as folder:
        kinds_where, kind_rows = found["control-kinds"]
        check_control_kinds(kind_rows, kinds_where, vxsp, folder, source, failures)
        check_control_events(found["control-events"][1], found["control-events"][0], kind_rows, vxsp, folder, failures)
        check_page_events(found["page-events"][1], found["page-events"][0], vxsp, folder, failures)
        check_control_bindings(found["control-bindings"][1], found["control-bindings"][0], kind_rows,
                               found["control-events"][1], vxsp, folder, failures)


def check_links(docs, readme, failures):
    for path in sorted(docs.glob("*.md")) + [readme]:
        for target in re.findall(r"\]\(([^)#\s]+)(?:#[^)]*)?\)", path.read_text(encoding="utf-8")):
            if re.match(r"^[a-z]+:", target):
                continue
            if not (path.parent / target).exists():
                failures.add(path.name, "the link to %s names no file" % target)


# --- served examples ------------------------------------------------------------------

class ServedSite:
    """`vxsp run` of a folder on a free port; the session is kept across requests."""
    START_LIMIT = 240

    def __init__(self, vxsp, site, work, log):
        self.process = subprocess.Popen([vxsp.program, "run", "--port", "0", "--work", str(work), str(site)],
                                        stdout=subprocess.PIPE, stderr=log, stdin=subprocess.DEVNULL, env=vxsp.env)
        ready, _, _ = select.select([self.process.stdout], [], [], self.START_LIMIT)
        line = self.process.stdout.readline().decode().strip() if ready else ""
        if not line.startswith("http://127.0.0.1:"):
            self.stop()
            raise RuntimeError("vxsp run printed no address within %d s" % self.START_LIMIT)
        self.url = line.rstrip("/")
        self.opener = urllib.request.build_opener(urllib.request.HTTPCookieProcessor(http.cookiejar.CookieJar()))

    def request(self, method, path, body):
        data = body.encode() if method == "POST" else None
        with self.opener.open(urllib.request.Request(self.url + path, data=data, method=method), timeout=180) as answer:
            return answer.read().decode("utf-8")

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(60)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def shown_answer(page):
    """The answer as the reference shows it: blank lines before the page left out, the
    runtime's scripts shown as <script>…</script>."""
    page = re.sub(r"<script>.*?</script>", "<script>\u2026</script>", lf(page), flags=re.S)
    return page.lstrip("\n")


def page_state(page):
    """The page state of an answer: the JavaScript string its client script holds."""
    state = re.search(r'\bstate: "((?:[^"\\]|\\.)*)"', page)
    if not state:
        raise RuntimeError("the answer holds no page state")
    escapes = r"\\(?:u([0-9a-fA-F]{4})|x([0-9a-fA-F]{2})|(.))"
    return re.sub(escapes, lambda m: chr(int(m.group(1) or m.group(2), 16)) if m.group(3) is None else m.group(3),
                  state.group(1))


def serve_example(name, members, vxsp, source, failures):
    folder = pathlib.Path(tempfile.mkdtemp(prefix="vxsp-docs-served-%s-" % name))
    site, log_path = folder / "site", folder / "run.log"
    shipped = [block.attrs["site"] for block in members if "site" in block.attrs]
    if shipped:  # a site of the checkout, its links to the sample's pages followed
        shutil.copytree(source / shipped[0], site, symlinks=False)
    else:
        site.mkdir()
    for block in members:
        if block.attrs.get("file", "").endswith((".html", ".htm", ".vxmodel")):
            (site / block.attrs["file"]).write_text(block.text, encoding="utf-8", newline="")
    try:
        with open(log_path, "w") as log:
            served = ServedSite(vxsp, site, folder / "work", log)
            try:
                answer = None
                for block in members:
                    if block.lang == "http":
                        request = block.text.splitlines()
                        method, path = request[0].split()
                        body = request[1] if len(request) > 1 else ""
                        if STATE_PLACEHOLDER in body:
                            body = body.replace(STATE_PLACEHOLDER, urllib.parse.quote(page_state(answer), safe=""))
                        answer = served.request(method, path, body)
                    elif "answer" in block.flags:
                        if answer is None:
                            failures.add(block.where(), "an answer without a request before it")
                        elif "contains" in block.flags:
                            lines = {line.strip() for line in shown_answer(answer).splitlines()}
                            for line in block.text.splitlines():
                                if line.strip() and line.strip() not in lines:
                                    failures.add(block.where(), "the served page has no line %r:\n%s" % (
                                        line.strip(), shown_answer(answer)))
                        elif shown_answer(answer) != block.text:
                            failures.add(block.where(), "the served page differs:\n%s" % show_diff(block.text, shown_answer(answer)))
            finally:
                served.stop()
    except Exception as error:  # the server's log says why
        failures.add(members[0].where(), "serving example %s failed: %s\n%s" % (name, error, log_path.read_text()))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def can_serve(vxsp):
    runtime = pathlib.Path(os.environ.get("VXSP_RUNTIME_DIR") or pathlib.Path(vxsp.program).parent / "runtime")
    jars = all((runtime / jar).is_file() for jar in ("vxsp-server.jar", "vxsp-runtime.jar", "vxsp-server.classpath"))
    return jars and (shutil.which("java") or os.environ.get("VXSP_JAVA") or os.environ.get("JAVA_HOME"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--vxsp", required=True, help="the vxsp program to check the reference against")
    parser.add_argument("--source", default=pathlib.Path(__file__).resolve().parents[2], type=pathlib.Path,
                        help="the source tree (docs/, README.md, the fixture pages)")
    parser.add_argument("--served", action="store_true", help="check the examples' served pages instead")
    options = parser.parse_args()
    docs = options.source / "docs"
    vxsp, failures = Vxsp(options.vxsp), Failures()
    try:
        blocks, tables = [], {}
        for path in sorted(docs.glob("*.md")):
            blocks += read_blocks(path)
            tables[path] = read_tables(path)
        examples = group_examples(blocks, failures)
        if options.served:
            if not can_serve(vxsp):
                print("skipped: the server (runtime/ beside vxsp) or java is missing")
                return SKIPPED
            served = [name for name, members in examples.items() if any(b.lang == "http" for b in members)]
            for name in served:
                serve_example(name, examples[name], vxsp, options.source, failures)
            summary = "%d served examples" % len(served)
        else:
            for name, members in examples.items():
                run_example(name, members, vxsp, options.source, failures)
            check_unrun_commands(blocks, examples, failures)
            check_models(blocks, vxsp, failures)
            check_tables(tables, vxsp, options.source, failures)
            check_links(docs, options.source / "README.md", failures)
            summary = "%d examples, %d model texts, %d tables" % (
                len(examples), sum(b.lang == "vxmodel" for b in blocks), sum(len(t) for t in tables.values()))
    finally:
        vxsp.close()
    for failure in failures.items:
        print(failure, file=sys.stderr)
    print("%s: %s" % ("FAILED" if failures.items else "passed", summary))
    return 1 if failures.items else 0


if __name__ == "__main__":
    sys.exit(main())
