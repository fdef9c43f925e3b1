#!/usr/bin/env python3
"""Prints the apt source (deb822) of a Debian release's backports suite,
made from the machine's own apt sources: the first enabled `deb` source that
serves the release itself (its suite is exactly the codename) gives the
mirror, its signing key, and the component `main`. So the backports come
from the very mirror the machine already uses, whichever that is.

    backports_source.py CODENAME [--root DIR]

Reads DIR/etc/apt/sources.list and DIR/etc/apt/sources.list.d/*.list (one
line a source) and *.sources (deb822 stanzas); apt reads no other file
there. Prints nothing and exits 0 when some source already serves
CODENAME-backports. Exits 1 with one line on standard error when no source
serves CODENAME.
"""

import argparse
import glob
import os
import sys
from dataclasses import dataclass, field


@dataclass
class Source:
    where: str
    uris: list
    suites: list
    components: list
    signed_by: str = ""
    options: dict = field(default_factory=dict)


def one_line_sources(path, text):
    """The `deb` lines of a sources.list file: deb [OPTIONS] URI SUITE COMPONENT..."""
    sources = []
    for number, line in enumerate(text.splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line.startswith("deb") or line.split()[0] != "deb":
            continue
        rest = line[len("deb"):].strip()
        options = {}
        if rest.startswith("["):
            closing = rest.find("]")
            if closing < 0:
                continue
            for option in rest[1:closing].split():
                key, _, value = option.partition("=")
                options[key] = value
            rest = rest[closing + 1:]
        words = rest.split()
        if len(words) < 2:
            continue
        sources.append(Source(f"{path}:{number}", [words[0]], [words[1]], words[2:],
                              options.get("signed-by", ""), options))
    return sources


def deb822_stanzas(text):
    """The stanzas of a deb822 file as dicts of lower-case field names;
    continuation lines join their field's value with a newline."""
    stanzas, fields, last = [], {}, None
    for line in text.splitlines() + [""]:
        if line.startswith("#"):
            continue
        if not line.strip():
            if fields:
                stanzas.append(fields)
            fields, last = {}, None
        elif line[0] in " \t" and last is not None:
            fields[last] += "\n" + line.strip()
        elif ":" in line:
            name, _, value = line.partition(":")
            last = name.strip().lower()
            fields[last] = value.strip()
    return stanzas


def deb822_sources(path, text):
    sources = []
    for number, fields in enumerate(deb822_stanzas(text), 1):
        if "deb" not in fields.get("types", "").split():
            continue
        if fields.get("enabled", "yes").strip().lower() == "no":
            continue
        sources.append(Source(f"{path} (stanza {number})", fields.get("uris", "").split(),
                              fields.get("suites", "").split(),
                              fields.get("components", "").split(),
                              fields.get("signed-by", "")))
    return sources


def machine_sources(root):
    """Every `deb` source apt reads under root, in apt's order."""
    apt = os.path.join(root, "etc/apt")
    sources = []
    main_list = os.path.join(apt, "sources.list")
    if os.path.isfile(main_list):
        sources += one_line_sources(main_list, read(main_list))
    for path in sorted(glob.glob(os.path.join(apt, "sources.list.d", "*"))):
        if path.endswith(".list"):
            sources += one_line_sources(path, read(path))
        elif path.endswith(".sources"):
            sources += deb822_sources(path, read(path))
    return sources


def read(path):
    with open(path, encoding="utf-8", errors="replace") as file:
        return file.read()


def backports_stanza(codename, sources):
    """The deb822 stanza of CODENAME-backports, "" when a source serves it
    already; raises LookupError when no source serves CODENAME."""
    backports = f"{codename}-backports"
    if any(backports in source.suites for source in sources):
        return ""
    for source in sources:
        if codename in source.suites and source.uris and "main" in source.components:
            lines = ["Types: deb", f"URIs: {source.uris[0]}", f"Suites: {backports}",
                     "Components: main"]
            if source.signed_by:
                # A key given inline spans lines; deb822 continues them indented.
                key = source.signed_by.replace("\n", "\n ")
                lines.append(f"Signed-By: {key}")
            return "\n".join(lines) + "\n"
    raise LookupError(f"no apt source serves Debian's {codename} with its main component")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("codename")
    parser.add_argument("--root", default="/")
    args = parser.parse_args()
    try:
        sys.stdout.write(backports_stanza(args.codename, machine_sources(args.root)))
    except LookupError as error:
        print(f"backports_source.py: {error} (read under {os.path.join(args.root, 'etc/apt')})", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
