"""Tests of backports_source.py on small apt configurations made for each case."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import backports_source  # noqa: E402

SCRIPT = os.path.join(os.path.dirname(__file__), "backports_source.py")

DEB822_MAIN = """\
Types: deb
# http://snapshot.example/archive/debian/20250520T000000Z
URIs: http://mirror.example/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://mirror.example/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
"""

BACKPORTS_OF = """\
Types: deb
URIs: {uri}
Suites: bookworm-backports
Components: main
"""

# (what the case shows, files under etc/apt, the stanza expected; None when
# no source serves the release)
CASES = [
    ("deb822: the release's mirror and key, not the security suite",
     {"sources.list.d/debian.sources": DEB822_MAIN},
     BACKPORTS_OF.format(uri="http://mirror.example/debian")
     + "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n"),
    ("one line, with options, among other suites and comments",
     {"sources.list": "# deb http://old.example/debian bookworm main\n"
                      "deb http://other.example/apt cloud-sdk-bookworm main\n"
                      "deb-src http://src.example/debian bookworm main\n"
                      "deb [arch=amd64 signed-by=/k.gpg] http://one.example/debian bookworm "
                      "main contrib # the mirror\n"},
     BACKPORTS_OF.format(uri="http://one.example/debian") + "Signed-By: /k.gpg\n"),
    ("sources.list comes before sources.list.d",
     {"sources.list": "deb http://first.example/debian bookworm main\n",
      "sources.list.d/debian.sources": DEB822_MAIN},
     BACKPORTS_OF.format(uri="http://first.example/debian")),
    ("files apt does not read, disabled stanzas and sources without main are passed over",
     {"sources.list.d/debian.sources.disabled": DEB822_MAIN,
      "sources.list.d/a.sources": "Enabled: no\n" + DEB822_MAIN,
      "sources.list.d/b.list": "deb http://free.example/debian bookworm non-free\n",
      "sources.list.d/c.list": "deb http://good.example/debian bookworm main\n"},
     BACKPORTS_OF.format(uri="http://good.example/debian")),
    ("a source of the backports already: nothing to add",
     {"sources.list.d/debian.sources": DEB822_MAIN,
      "sources.list": "deb http://mirror.example/debian bookworm-backports main\n"},
     ""),
    ("no source of the release", {"sources.list": "deb http://x.example/debian trixie main\n"},
     None),
    ("no apt sources at all", {}, None),
]


class BackportsSourceTest(unittest.TestCase):
    def test_cases(self):
        for name, files, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                apt = os.path.join(root, "etc/apt")
                os.makedirs(os.path.join(apt, "sources.list.d"))
                for path, text in files.items():
                    with open(os.path.join(apt, path), "w", encoding="utf-8") as out:
                        out.write(text)
                sources = backports_source.machine_sources(root)
                if expected is None:
                    with self.assertRaises(LookupError):
                        backports_source.backports_stanza("bookworm", sources)
                else:
                    self.assertEqual(backports_source.backports_stanza("bookworm", sources),
                                     expected)

    def test_no_source_is_one_line_and_exit_1(self):
        with tempfile.TemporaryDirectory() as root:
            run = subprocess.run([sys.executable, SCRIPT, "bookworm", "--root", root],
                                 capture_output=True, text=True, check=False)
        self.assertEqual(run.returncode, 1)
        self.assertEqual(run.stdout, "")
        self.assertEqual(len(run.stderr.splitlines()), 1, run.stderr)
        self.assertIn("no apt source serves Debian's bookworm", run.stderr)

    def test_inline_key_continues_indented(self):
        source = backports_source.deb822_sources("x.sources", DEB822_MAIN.replace(
            "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\nTypes",
            "Signed-By:\n -----BEGIN PGP PUBLIC KEY BLOCK-----\n .\n abc\n\nTypes", 1))
        stanza = backports_source.backports_stanza("bookworm", source)
        self.assertTrue(stanza.endswith(
            "Signed-By: \n -----BEGIN PGP PUBLIC KEY BLOCK-----\n .\n abc\n"), stanza)


if __name__ == "__main__":
    unittest.main()
