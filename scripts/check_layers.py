#!/usr/bin/env python3
"""Checks that every #include of the project's C and C++ sources points down
the layers, never up or across.

    check_layers.py [--root DIR]

Each source file belongs to the first layer whose pattern its path matches;
a layer may include files of the layers its row of ALLOWED names, and its
own. A file no layer claims, an include that names no file of the project
and an include that crosses a layer the wrong way are findings. Prints one
line per finding (file:line: what) and exits 1 when there is any; prints one
"ok" line and exits 0 otherwise. Standard library only.
"""

import argparse
import fnmatch
import os
import re
import sys

# The folders that hold the project's C and C++ sources.
SOURCE_ROOTS = ("portable", "hostapi", "plugin", "host", "app", "web", "bench", "fuzz")
SOURCE_SUFFIXES = (".h", ".c", ".cpp", ".cpp.in")

# (layer, path patterns), first match wins: the more particular rows come
# before the folders they sit in.
LAYERS = [
    # Header-only stand-ins for what some standard libraries lack, below
    # everything else.
    ("portable", ["portable/*"]),
    ("hostapi", ["hostapi/*"]),
    # Test support that drives the module through the host, and the tests
    # that load the built module; above both sides of the seam.
    ("plugin testing", ["plugin/testing/*"]),
    # The module's tests, beside the code they test: they reach the host
    # only through the testing layer.
    ("plugin tests", ["plugin/*_test.cpp"]),
    ("plugin suites", ["plugin/suites/*"]),
    # The table of the settings, the one place where the command line looks
    # inside the module (a debugging view: the single-shot tools have no
    # dialog), and the record and tool list it describes.
    ("plugin settings schema", ["plugin/settings/settings_schema.h"]),
    ("plugin settings record", ["plugin/settings/plugin_globals.h", "plugin/settings/tool_index.h",
                                "plugin/settings/tool_registry.h"]),
    ("plugin settings", ["plugin/settings/*"]),
    ("plugin options", ["plugin/options/*"]),
    ("plugin patterns", ["plugin/patterns/*"]),
    # Where the module reports failures: the one fact about its dialogs that
    # a front end reads, to list the failures a run reported.
    ("plugin error dialog", ["plugin/shell/error_dialog.h"]),
    ("plugin shell", ["plugin/shell/*"]),
    # The module the host's own tests load: it sees the seam only.
    ("host test module", ["host/testdata/*"]),
    ("host tests", ["host/*_test.cpp", "host/*_benchmark.cpp", "host/test_support.*"]),
    ("host platform", ["host/platform/*"]),
    ("host output", ["host/output/*"]),
    # The facade a front end drives, and the suites that serve the module
    # from the host's parts.
    ("host facade", ["host/host.h", "host/host.cpp", "host/host_impl.h", "host/suite*"]),
    ("host parts", ["host/*"]),
    # Tests of the command that check its dump against the module's record.
    ("app tests", ["app/*_test.cpp"]),
    ("app", ["app/*"]),
    # The web page's host program: a front end like the command, beside it.
    ("web tests", ["web/bridge/*_test.cpp"]),
    ("web bridge", ["web/bridge/*"]),
    ("bench", ["bench/*"]),
    ("fuzz", ["fuzz/*"]),
]

PLUGIN_SETTINGS = ["plugin settings schema", "plugin settings record", "plugin settings"]
PLUGIN_MODULE = ["plugin suites"] + PLUGIN_SETTINGS + ["plugin options", "plugin patterns",
                                                       "plugin error dialog", "plugin shell"]
HOST = ["host platform", "host parts", "host facade", "host output"]

# What each layer may include besides its own files.
ALLOWED = {
    "portable": [],
    "hostapi": [],
    "plugin suites": ["hostapi"],
    "plugin settings record": ["hostapi"],
    "plugin settings schema": ["hostapi", "plugin settings record"],
    "plugin settings": ["hostapi", "plugin suites"] + PLUGIN_SETTINGS,
    "plugin options": ["hostapi", "plugin suites"] + PLUGIN_SETTINGS,
    "plugin patterns": ["hostapi", "plugin suites"] + PLUGIN_SETTINGS,
    "plugin error dialog": [],
    "plugin shell": ["hostapi"] + PLUGIN_MODULE,
    "plugin tests": ["hostapi", "plugin testing"] + PLUGIN_MODULE,
    "plugin testing": ["hostapi"] + PLUGIN_MODULE + HOST,
    "host test module": ["hostapi"],
    "host platform": ["hostapi"],
    "host parts": ["hostapi", "host platform"],
    "host facade": ["hostapi", "host platform", "host parts"],
    "host output": ["hostapi", "host parts", "host facade"],
    "host tests": ["hostapi"] + HOST,
    "app": ["hostapi", "plugin settings schema", "plugin error dialog"] + HOST,
    "app tests": ["hostapi", "app", "plugin settings schema", "plugin settings record",
                  "plugin error dialog"] + HOST,
    "web bridge": ["hostapi", "app"] + HOST,
    "web tests": ["hostapi", "app", "web bridge"] + HOST,
    # The benchmarks set the single-shot figures' parameters in the record,
    # as a debugger would.
    "bench": ["hostapi", "plugin settings schema", "plugin settings record"] + HOST,
    # The messages target draws settings from the schema, as scripts name them.
    "fuzz": ["hostapi", "app", "plugin settings schema", "plugin settings record"] + HOST,
}

# Every C++ layer may include the portable layer; the seam's headers stay C.
for _layer, _allowed in ALLOWED.items():
    if _layer not in ("portable", "hostapi"):
        _allowed.append("portable")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(path):
    for layer, patterns in LAYERS:
        if any(fnmatch.fnmatchcase(path, pattern) for pattern in patterns):
            return layer
    return None


def source_files(root):
    for top in SOURCE_ROOTS:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def included_file(root, including, bracket, name):
    """The project file an include names (relative to the root), or None for
    a system header. Raises LookupError for a project path that is no file."""
    candidates = [name]
    if bracket == '"':
        candidates.append(os.path.join(os.path.dirname(including), name))
    for candidate in candidates:
        path = os.path.normpath(candidate).replace(os.sep, "/")
        if os.path.isfile(os.path.join(root, path)):
            return path
    if bracket == '"' or name.split("/")[0] in SOURCE_ROOTS:
        raise LookupError(name)
    return None


def findings_in(root, path):
    layer = layer_of(path)
    if layer is None:
        yield f"{path}: no layer claims this file: add its folder to the table"
        return
    allowed = set(ALLOWED[layer]) | {layer}
    with open(os.path.join(root, path), encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            bracket, name = match.groups()
            try:
                target = included_file(root, path, bracket, name)
            except LookupError:
                yield f"{path}:{number}: includes {name}, which is no file of the project"
                continue
            if target is None:
                continue
            target_layer = layer_of(target)
            if target_layer not in allowed:
                yield (f"{path}:{number}: includes {target} ({target_layer}), but the {layer} "
                       f"layer may include only {', '.join(sorted(allowed))}")


def check(root):
    findings = []
    for path in source_files(root):
        findings.extend(findings_in(root, path))
    return findings


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."))
    root = os.path.abspath(parser.parse_args().root)
    findings = check(root)
    for finding in findings:
        print(finding)
    if findings:
        return 1
    print("check_layers.py: ok: every include points down the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
