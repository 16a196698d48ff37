"""Each test gets a registry of its own, with the module registered in it by
vxsp register, as a script author would do; the module is unregistered again
afterwards."""
import os
import subprocess

import pytest


def vxsp(*args):
    return subprocess.run([os.environ["VXSP"], *args], capture_output=True, text=True, check=False)


@pytest.fixture
def registry(tmp_path, monkeypatch):
    path = str(tmp_path / "registry")
    monkeypatch.setenv("VXSP_REGISTRY", path)
    registered = vxsp("register", "--registry", path, os.environ["VXSP_MODULE"])
    assert registered.returncode == 0, registered.stderr
    yield path
    removed = vxsp("register", "--unregister", "--registry", path, os.environ["VXSP_MODULE"])
    assert removed.returncode == 0, removed.stderr
