"""The Python client drives the module by ProgID and by name, as an editor's
automation script does."""
import gc
import os
import threading
import time

import pytest
import vxserverpage
from vxserverpage import Dispatch, Error

from conftest import vxsp

CONTROL = "VXSERVERPAGE.VXServerPageCtrl.10"
LINKS = "VXSERVERPAGE.VXLinkArgCollection.10"
WORKED = ("param('id''7')var('count''5''S''cnt''RW''int')"
          "tarn('acct''Bank/Account''srv1''''P''''C''guest''S''pwdVar')")
E_FAIL = 0x80004005


def unload_all():
    gc.collect()
    return vxserverpage.free_unused_modules()


def test_control_reads_and_writes_the_worked_model_by_name(registry):
    control = Dispatch(CONTROL)
    assert repr(control) == "<vxserverpage.Dispatch IVXServerPage>"
    assert control.Read(WORKED) is None
    assert control.Write() == WORKED
    assert control.write() == WORKED  # names without regard to case

    variables = control.variables
    assert variables.length == 1
    count = variables.item(0)
    assert count.name == "count"
    assert variables.item("count") == count
    assert variables.item(5) is None
    count.value = "6"
    assert "var('count''6'" in control.Write()

    assert control.GetUniqueName("") == "vx_id_0"
    control.AddParameter("", "1")
    assert control.parameters.item(1).name == "pageParam_0"
    assert {"AddVariable", "Write", "variables"} <= set(dir(control))


def test_link_collection_generates_a_redirect(registry):
    links = Dispatch(LINKS)
    links.AddLinkArg("a", "1", "Constant")
    links.destination = "x.jsp"
    assert links.destination == "x.jsp"
    assert links.length == 1
    assert links.GenerateServerJava() == (
        '// {{ REDIRECT("x.jsp","(\'a\'\'C\'\'1\')")\r\n'
        "\tVXArgClass args = new VXArgClass();\r\n"
        '\targs.addArg("a", "1");\r\n'
        '\tvxPage.Redirect ("x.jsp", args);\r\n'
        "// }}")
    by_clsid = Dispatch("{A5A565F1-0000-4B6D-BDA9-C5C32E5D1845}")
    assert by_clsid.length == 0


def test_failure_statuses_raise_error(registry):
    control = Dispatch(CONTROL)
    control.AddParameter("x", "1")
    with pytest.raises(Error) as name_in_use:
        control.AddVariable("x", "", "page", "", "NONE")
    assert name_in_use.value.status == E_FAIL
    assert name_in_use.value.description is None and name_in_use.value.source is None
    assert str(name_in_use.value) == name_in_use.value.message
    assert name_in_use.value.message.startswith("AddVariable failed with status 0x80004005: the call failed")
    with pytest.raises(Error) as malformed:
        control.Read("foo('a')")
    assert malformed.value.status == E_FAIL

    # Arguments of the wrong kind, and a page service that is not one.
    with pytest.raises(Error) as mismatch:
        control.IsUniqueName(True)
    assert mismatch.value.status == 0x80020005
    assert "an argument is of a type the member does not take" in mismatch.value.message
    with pytest.raises(Error) as no_tree:
        control.GenerateJavaScript(Dispatch(LINKS), None)
    assert no_tree.value.status == 0x80004003
    with pytest.raises(TypeError):
        control.IsUniqueName(1.5)
    with pytest.raises(ValueError):
        control.variables.item(2**40)
    with pytest.raises(AttributeError):
        control.NoSuchMember
    with pytest.raises(AttributeError):
        control.length = 3

    with pytest.raises(Error) as unknown:
        Dispatch("VXSERVERPAGE.NoSuchClass.10")
    assert unknown.value.status == 0x80040154


def test_module_unloads_once_nothing_of_it_is_held(registry):
    control = Dispatch(CONTROL)
    variables = control.variables
    del control
    assert unload_all() == 0, "a collection still holds the module"
    del variables
    assert unload_all() == 1
    assert Dispatch(LINKS).length == 0  # loaded again on demand
    assert unload_all() == 1


def test_unregistered_classes_are_not_found(tmp_path, monkeypatch):
    monkeypatch.setenv("VXSP_REGISTRY", str(tmp_path / "empty"))
    with pytest.raises(Error) as missing:
        Dispatch(CONTROL)
    assert missing.value.status == 0x80040154
    assert "the class is not registered: run `vxsp register`" in str(missing.value)
    assert vxserverpage.registry_path() == str(tmp_path / "empty")


def big_model(tag, count):
    """A model text of `count` variables whose names carry `tag`."""
    return "".join(f"var('{tag}{i}''{i}''S''s{tag}{i}''RW''int')" for i in range(count))


def read_and_generate(model, tag):
    """What one thread does: reads a model into a control of its own, writes it
    back, and generates a redirect with a link argument per variable."""
    control = Dispatch(CONTROL)
    control.Read(model)
    links = Dispatch(LINKS)
    links.destination = tag + ".jsp"
    for i in range(200):
        links.AddLinkArg(f"{tag}{i}", f"{tag}{i}", "Variable")
    return control.Write(), links.GenerateServerJava()


def test_threads_run_in_the_module_at_the_same_time(registry):
    # Reading a model of this size takes long enough that a thread started a
    # quarter of the way into it finds the other still inside.
    models = {tag: big_model(tag, 40000) for tag in ("a", "b")}
    expected = {tag: read_and_generate(model, tag) for tag, model in models.items()}
    started = time.perf_counter()
    Dispatch(CONTROL).Read(models["a"])
    alone = time.perf_counter() - started

    def overlapped():
        spans, results = {}, {}
        first_inside = threading.Event()

        def work(tag, delay):
            control = Dispatch(CONTROL)
            if delay:
                first_inside.wait()
                time.sleep(delay)  # the other thread is inside Read meanwhile
            else:
                first_inside.set()
            start = time.perf_counter()
            control.Read(models[tag])
            spans[tag] = (start, time.perf_counter())
            results[tag] = read_and_generate(models[tag], tag)

        threads = [threading.Thread(target=work, args=("a", 0)),
                   threading.Thread(target=work, args=("b", alone / 4))]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        assert results == expected
        # b began its call while a was still inside its own.
        return spans["a"][0] < spans["b"][0] < spans["a"][1]

    # A thread may be kept off the processor on a busy machine; one overlap
    # in a few tries shows the lock released.
    assert any(overlapped() for _ in range(3))
    assert unload_all() == 1


def test_threads_sharing_objects_take_turns(registry):
    control = Dispatch(CONTROL)
    variables = control.variables

    def add(tag):
        for i in range(300):
            control.AddVariable(f"{tag}{i}", str(i), "page", "", "Read Only")
            assert variables.item(f"{tag}{i}").value == str(i)

    threads = [threading.Thread(target=add, args=(tag,)) for tag in ("a", "b", "c")]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert variables.length == 900
    assert len({variables.item(i).name for i in range(900)}) == 900
    del control, variables
    assert unload_all() == 1


def test_build_page_answers_the_page_vxsp_build_writes(registry, tmp_path):
    data = os.path.join(os.environ["VX_SOURCE_DIR"], "tests", "data", "cli", "generate")
    page, model_file = os.path.join(data, "shop.html"), os.path.join(data, "shop.vxmodel")
    with open(page, encoding="utf-8", newline="") as f:
        html = f.read()
    control = Dispatch(CONTROL)
    with open(model_file, encoding="utf-8", newline="") as f:
        control.Read(f.read())
    for target, extension in (("jsp", ".jsp"), ("js", ".zhtml")):
        out = tmp_path / ("shop" + extension)
        built = vxsp("build", "--target", target, "--model", model_file, "-o", str(out), page)
        assert built.returncode == 0, built.stderr
        answer = vxserverpage.build_page(html, target, model=control.Write(), page_name="shop.html")
        assert answer == out.read_bytes().decode("utf-8")

    with pytest.raises(Error) as unknown_target:
        vxserverpage.build_page(html, "asp")
    assert unknown_target.value.status == 0x80070057
    with pytest.raises(Error) as no_body:
        vxserverpage.build_page("<p>no body</p>", "jsp")
    assert no_body.value.status == 0x80004003
