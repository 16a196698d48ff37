#!/usr/bin/env python3
"""Drives the VXServerPage module from Python, as an editor's automation
script does: creates a server page control and a link argument collection by
ProgID, fills them by name and prints what they write and generate.

Register the module first (vxsp register), and put the folder of the
vxserverpage extension on the path:
    PYTHONPATH=build/python python3 examples/python_client.py [MODEL]
"""
import sys

import vxserverpage
from vxserverpage import Dispatch, Error

control = Dispatch("VXSERVERPAGE.VXServerPageCtrl.10")
if len(sys.argv) > 1:
    with open(sys.argv[1], encoding="utf-8-sig") as model:
        control.Read(model.read().strip())
control.AddVariable("visits", "0", "session", "visits", "Read Only")
try:
    control.AddVariable("visits", "1", "page", "", "NONE")
except Error as error:
    print(f"a second 'visits' is refused: status 0x{error.status:08X}")
print("model:", control.Write())
for i in range(control.variables.length):
    variable = control.variables.item(i)
    print(f"  variable {variable.name} = {variable.value!r} ({variable.lifeTime})")

links = Dispatch("VXSERVERPAGE.VXLinkArgCollection.10")
links.destination = "next.htm"
links.AddLinkArg("id", "5", "Constant")
links.AddLinkArg("user", "uid", "Session Variable")
print(links.GenerateServerJavaScript(), end="")

del control, variable, links
print("modules unloaded:", vxserverpage.free_unused_modules())
