"""Tests of check_layers.py on small trees of files made for each case."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import check_layers  # noqa: E402


def make_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)


# Files every case has: a seam header, the suite table, the facade.
BASE = {
    "hostapi/kv_types.h": "#include <stdint.h>\n",
    "plugin/suites/host_suites.h": '#include "hostapi/kv_types.h"\n',
    "plugin/testing/stroke_fixture.h": '#include "host/host.h"\n',
    "host/host.h": '#include "hostapi/kv_types.h"\n#include <vector>\n',
}

# (what the case shows, extra files, the findings expected: (file:line, a
# piece of the message))
CASES = [
    ("includes that point down pass", {
        "plugin/patterns/grid.cpp": '#include "plugin/suites/host_suites.h"\n#include <cmath>\n',
        "plugin/patterns/grid_test.cpp": '#include "plugin/testing/stroke_fixture.h"\n',
    }, []),
    ("a bottom layer including one above it", {
        "plugin/suites/host_suites.cpp": '\n#include "plugin/shell/plugin_main.h"\n',
        "plugin/shell/plugin_main.h": "",
    }, [("plugin/suites/host_suites.cpp:2", "plugin/shell/plugin_main.h (plugin shell)")]),
    ("the module including a host header", {
        "plugin/patterns/grid.cpp": '#include "host/host.h"\n',
    }, [("plugin/patterns/grid.cpp:1", "host/host.h (host facade)")]),
    ("a module test going round the testing layer", {
        "plugin/settings/registry_test.cpp": '#include "host/host.h"\n',
    }, [("plugin/settings/registry_test.cpp:1", "the plugin tests layer")]),
    ("a project header named in angle brackets", {
        "plugin/options/items.h": "#include <host/host.h>\n",
    }, [("plugin/options/items.h:1", "host/host.h (host facade)")]),
    ("an include relative to the including file", {
        "host/document.cpp": '#include "host.h"\n',
    }, [("host/document.cpp:1", "host/host.h (host facade)")]),
    ("an include that names no file", {
        "host/document.cpp": '#include "host/gone.h"\n',
    }, [("host/document.cpp:1", "host/gone.h, which is no file of the project")]),
    ("both sides include the portable layer; it and the C seam include neither", {
        "portable/bit_cast.h": "#include <bit>\n",
        "portable/float_chars.h": '#include "portable/bit_cast.h"\n#include "hostapi/kv_types.h"\n',
        "plugin/patterns/grid.cpp": '#include "portable/bit_cast.h"\n',
        "host/document.cpp": '#include "portable/float_chars.h"\n',
        "hostapi/kv_math.h": '#include "portable/bit_cast.h"\n',
    }, [("portable/float_chars.h:2", "hostapi/kv_types.h (hostapi)"),
        ("hostapi/kv_math.h:1", "portable/bit_cast.h (portable)")]),
    ("a file of a folder no layer claims", {
        "plugin/brushes/brush.cpp": "",
    }, [("plugin/brushes/brush.cpp", "no layer claims this file")]),
]


class CheckLayersTest(unittest.TestCase):
    def test_cases(self):
        for name, files, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                make_tree(root, {**BASE, **files})
                findings = check_layers.check(root)
                self.assertEqual(len(findings), len(expected), findings)
                for finding, (where, what) in zip(findings, expected):
                    self.assertTrue(finding.startswith(where + ":"), finding)
                    self.assertIn(what, finding)

    def test_every_layer_has_a_row_and_names_only_layers(self):
        layers = [layer for layer, _ in check_layers.LAYERS]
        self.assertEqual(sorted(layers), sorted(check_layers.ALLOWED))
        for layer, allowed in check_layers.ALLOWED.items():
            for name in allowed:
                self.assertIn(name, layers, f"row {layer}")


if __name__ == "__main__":
    unittest.main()
