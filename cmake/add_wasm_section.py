#!/usr/bin/env python3
"""Puts a file's bytes into a WebAssembly module as a custom section.

    add_wasm_section.py MODULE NAME FILE

Appends custom section NAME (id 0) holding FILE's bytes to MODULE, after
removing any custom section of that name already there, so that running it
twice leaves one section. Loaders skip custom sections they do not know.
Exits 1 with one line when MODULE is no WebAssembly module.
"""

import sys

MAGIC = b"\0asm\1\0\0\0"


def leb128(value):
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        out.append(byte | (0x80 if value else 0))
        if not value:
            return bytes(out)


def read_leb128(data, at):
    value = shift = 0
    while True:
        if at >= len(data):
            raise ValueError("a section runs past the end of the file")
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            return value, at


def sections(data):
    """(start, end, id, custom name or None) of each section."""
    at = len(MAGIC)
    while at < len(data):
        start = at
        kind = data[at]
        size, body = read_leb128(data, at + 1)
        end = body + size
        if end > len(data):
            raise ValueError("a section runs past the end of the file")
        name = None
        if kind == 0:
            length, name_at = read_leb128(data, body)
            name = data[name_at:name_at + length].decode("utf-8", "replace")
        yield start, end, kind, name
        at = end


def main():
    module, name, payload_file = sys.argv[1:4]
    data = open(module, "rb").read()
    if not data.startswith(MAGIC):
        sys.exit(f"{module}: not a WebAssembly module")
    try:
        kept = b"".join(data[start:end] for start, end, kind, found in sections(data)
                        if not (kind == 0 and found == name))
    except ValueError as error:
        sys.exit(f"{module}: {error}")
    encoded = name.encode("utf-8")
    body = leb128(len(encoded)) + encoded + open(payload_file, "rb").read()
    with open(module, "wb") as out:
        out.write(MAGIC + kept + b"\0" + leb128(len(body)) + body)


if __name__ == "__main__":
    main()
