#!/usr/bin/env python3
"""Imports a corpus of real SVG art as symbols and compares, picture by
picture, what the kavro command draws with what rsvg-convert draws of the
file itself.

    art_corpus.py check [--kavro PATH] [--jobs N] [--keep DIR] [--write-docs FILE]
    art_corpus.py select

`check` runs every file of scripts/art-corpus/files.txt through a script
that places its symbol once (`kavro run SCRIPT --svg OUT --json DUMP`). A
refused import gives its one-line reason; an accepted one is drawn by
rsvg-convert twice, the file itself and kavro's SVG, at one scale (the same
number of pixels to a user unit), both pictures are cropped to their content
and compared pixel by pixel, allowing for anti-aliasing. Files rsvg-convert
cannot draw are left out of the figures. It prints the figures and fails
(exit 1) when an accepted file is drawn differently, when kavro fails in
another way than refusing the file, or when fewer files are accepted and the
same than scripts/art-corpus/floor.txt asks. `--write-docs` writes the
figures and every refusal to a Markdown page; `--keep` keeps the pictures of
each accepted file there.

`select` prints the corpus list by its rule, from the files the packages
have installed (see files.txt).

Needs Debian's python3-pil and python3-numpy, rsvg-convert and dpkg-query.
"""

import argparse
import collections
import concurrent.futures
import dataclasses
import json
import math
import os
import re
import subprocess
import sys
import tempfile

import numpy
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
CORPUS_LIST = os.path.join(HERE, "art-corpus", "files.txt")
FLOOR_FILE = os.path.join(HERE, "art-corpus", "floor.txt")

# The packages whose SVG files make the corpus, and the most files taken from
# any one folder of theirs.
PACKAGES = ("adwaita-icon-theme", "inkscape")
FILES_PER_FOLDER = 20

# The larger side of an accepted file's art, in pixels, in both pictures;
# and the room left around it in the picture of the file itself, as a share
# of that side, where art kavro dropped would show.
ART_PIXELS = 128
MARGIN_SHARE = 0.25

# A pixel is content when its alpha reaches this; lighter pixels are the
# fringes of anti-aliasing, which two renderings of one edge draw differently.
CONTENT_ALPHA = 32
# How far a premultiplied channel (0 to 255) may lie outside the range of
# the other picture's 3 x 3 neighbourhood before the pixel counts as drawn
# differently.
COLOUR_TOLERANCE = 24

RSVG_SECONDS = 60
KAVRO_SECONDS = 60


# --- Comparing pictures -------------------------------------------------------


def premultiplied(image):
    """The picture as a float array of height x width x 4, its colours
    multiplied by its alpha, so that a transparent pixel is zero whatever its
    colour."""
    rgba = numpy.asarray(image.convert("RGBA"), dtype=numpy.float32)
    rgba[..., :3] *= rgba[..., 3:] / 255.0
    return rgba


def content(pixels):
    """Where the picture's content is: alpha CONTENT_ALPHA and up, or, in a
    picture drawn fainter than that throughout, its most opaque pixels."""
    alpha = pixels[..., 3]
    return alpha >= min(CONTENT_ALPHA, max(alpha.max(), 1))


def crop_to_content(pixels):
    """The smallest part of the picture that holds all its content, or None
    when it is empty."""
    shown = content(pixels)
    rows, columns = numpy.flatnonzero(shown.any(axis=1)), numpy.flatnonzero(shown.any(axis=0))
    if rows.size == 0:
        return None
    return pixels[rows[0]:rows[-1] + 1, columns[0]:columns[-1] + 1]


def padded_to(pixels, height, width):
    """The picture on a transparent canvas of the given size, at its top left."""
    canvas = numpy.zeros((height, width, 4), dtype=numpy.float32)
    canvas[:pixels.shape[0], :pixels.shape[1]] = pixels
    return canvas


def neighbourhood_range(pixels):
    """Per pixel and channel, the least and the greatest value in the 3 x 3
    neighbourhood (transparent beyond the edges)."""
    height, width = pixels.shape[:2]
    framed = numpy.pad(pixels, ((1, 1), (1, 1), (0, 0)))
    shifted = numpy.stack([framed[dy:dy + height, dx:dx + width]
                           for dy in range(3) for dx in range(3)])
    return shifted.min(axis=0), shifted.max(axis=0)


def outside_neighbourhoods(pixels, other):
    """Where a pixel of `pixels` lies, in some channel, beyond the colour
    tolerance of the range of `other` around the same place."""
    low, high = neighbourhood_range(other)
    return ((pixels < low - COLOUR_TOLERANCE) | (pixels > high + COLOUR_TOLERANCE)).any(axis=2)


@dataclasses.dataclass
class Comparison:
    differing_pixels: int
    # The cropped sizes, (height, width) or None for an empty picture.
    size: tuple
    other_size: tuple
    # True where the pictures differ, on the common canvas (None when both are empty).
    mask: object = None

    @property
    def same(self):
        return self.differing_pixels == 0


def compare_pictures(image, other):
    """Compares two PIL pictures as a person would see them: each cropped to
    its content, the crops laid on one canvas at their top left, and a pixel
    of either the same as the other's when it lies within the colour range of
    the other's 3 x 3 neighbourhood, give or take COLOUR_TOLERANCE."""
    first, second = crop_to_content(premultiplied(image)), crop_to_content(premultiplied(other))
    size = None if first is None else first.shape[:2]
    other_size = None if second is None else second.shape[:2]
    if first is None and second is None:
        return Comparison(0, size, other_size)
    if first is None or second is None:
        mask = content(first if second is None else second)
        return Comparison(int(mask.sum()), size, other_size, mask)
    height = max(first.shape[0], second.shape[0])
    width = max(first.shape[1], second.shape[1])
    first, second = padded_to(first, height, width), padded_to(second, height, width)
    mask = outside_neighbourhoods(first, second) | outside_neighbourhoods(second, first)
    return Comparison(int(mask.sum()), size, other_size, mask)


def difference_picture(comparison):
    """A picture of where two pictures differ: red on white."""
    mask = comparison.mask
    picture = numpy.full(mask.shape + (3,), 255, dtype=numpy.uint8)
    picture[mask] = (200, 0, 0)
    return Image.fromarray(picture, "RGB")


# --- Rendering ------------------------------------------------------------------


class RenderError(Exception):
    pass


def rsvg(arguments, output):
    """Runs rsvg-convert, writing a PNG to `output`; RenderError with its first
    line of errors when it cannot."""
    try:
        run = subprocess.run(["rsvg-convert", *arguments, "-o", output], capture_output=True,
                             text=True, errors="replace", timeout=RSVG_SECONDS)
    except subprocess.TimeoutExpired as timeout:
        raise RenderError(f"rsvg-convert took more than {RSVG_SECONDS} s") from timeout
    if run.returncode != 0:
        lines = run.stderr.strip().splitlines()
        raise RenderError(lines[0] if lines else f"rsvg-convert exited with {run.returncode}")


# The outermost <svg> start tag (any namespace prefix), its attribute values
# quoted either way, and the attributes that size its viewport.
SVG_START_TAG = re.compile(rb"<(?:[\w.-]+:)?svg\b(?:[^>\"']|\"[^\"]*\"|'[^']*')*>")
COMMENT = re.compile(rb"<!--.*?-->", re.DOTALL)
VIEWPORT_ATTRIBUTE = re.compile(rb"\s(?:width|height|viewBox|preserveAspectRatio)\s*=\s*(?:\"[^\"]*\"|'[^']*')")


def outermost_svg_tag(svg_bytes):
    """The match of the outermost <svg> start tag."""
    # Comments are blanked out for the search, so that an <svg> in one is passed over.
    tag = SVG_START_TAG.search(COMMENT.sub(lambda comment: b" " * len(comment.group(0)), svg_bytes))
    if tag is None:
        raise RenderError("no <svg> start tag found")
    return tag


def with_viewport(svg_bytes, box, pixels_per_unit):
    """The SVG file's text with its outermost viewport replaced: the view
    box `box` (x, y, width, height in the file's user units) drawn at
    `pixels_per_unit`. The file's own user space stays as it is; only what
    the picture shows of it changes, so art the original page cuts off shows
    too, as it does in the imported symbol."""
    tag = outermost_svg_tag(svg_bytes)
    x, y, width, height = box
    viewport = (f' width="{width * pixels_per_unit:.6f}" height="{height * pixels_per_unit:.6f}"'
                f' viewBox="{x:.6f} {y:.6f} {width:.6f} {height:.6f}" preserveAspectRatio="none"')
    opened = VIEWPORT_ATTRIBUTE.sub(b"", svg_bytes[tag.start():tag.end()])
    name_end = re.match(rb"<[\w.:-]+", opened).end()
    opened = opened[:name_end] + viewport.encode() + opened[name_end:]
    return svg_bytes[:tag.start()] + opened + svg_bytes[tag.end():]


def quoted_attribute(tag, name):
    """The value of attribute `name` in the start tag, or None."""
    found = re.search(rb"\s" + name + rb"\s*=\s*(?:\"([^\"]*)\"|'([^']*)')", tag)
    return None if found is None else (found.group(1) if found.group(1) is not None else found.group(2))


LENGTH = re.compile(rb"\s*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)\s*([a-z]*)\s*$")


def absolute_length(text):
    """(number, unit) of a length that is not a percentage, or None."""
    found = None if text is None else LENGTH.match(text)
    return None if found is None or found.group(2) == b"%" else (float(found.group(1)), found.group(2))


def page_size(tag):
    """The width and height the outermost <svg> fits its viewBox onto, as
    the importer reads them: a side given in % or not given takes the
    viewBox's own size, in its proportions when the other side is given.
    None when the element has no viewBox, as its user units are then those
    of the page whatever its size."""
    view_box = quoted_attribute(tag, b"viewBox")
    numbers = view_box and re.split(rb"[\s,]+", view_box.strip())
    if not numbers or len(numbers) != 4:
        return None
    box_width, box_height = float(numbers[2]), float(numbers[3])
    if box_width <= 0 or box_height <= 0:
        return None
    width, height = absolute_length(quoted_attribute(tag, b"width")), absolute_length(quoted_attribute(tag, b"height"))
    if width is None and height is None:
        return (box_width, b""), (box_height, b"")
    if height is None:
        return width, (width[0] * box_height / box_width, width[1])
    if width is None:
        return (height[0] * box_width / box_height, height[1]), height
    return width, height


def unclipped_page(svg_bytes):
    """The file's text with its outermost <svg> made a viewport nested in
    another one, at (0, 0), at the size the importer gives it and showing
    what lies beyond it, so that art the page cuts off shows too, as it
    does in the imported symbol."""
    tag = outermost_svg_tag(svg_bytes)
    opened = svg_bytes[tag.start():tag.end()]
    size = page_size(opened)
    opened = re.sub(rb"\s(?:x|y|overflow)\s*=\s*(?:\"[^\"]*\"|'[^']*')", b"", opened)
    attributes = ' x="0" y="0" overflow="visible"'
    if size is not None:
        opened = re.sub(rb"\s(?:width|height)\s*=\s*(?:\"[^\"]*\"|'[^']*')", b"", opened)
        (width, width_unit), (height, height_unit) = size
        attributes += f' width="{width:.6f}{width_unit.decode()}" height="{height:.6f}{height_unit.decode()}"'
    name_end = re.match(rb"<[\w.:-]+", opened).end()
    opened = opened[:name_end] + attributes.encode() + opened[name_end:]
    return svg_bytes[:tag.start()] + b'<svg xmlns="http://www.w3.org/2000/svg">' + opened + \
        svg_bytes[tag.end():].rstrip() + b"</svg>\n"


def draw_in_view(svg_bytes, box, pixels_per_unit, png_path):
    """Draws the part `box` of the SVG text's page at `pixels_per_unit`."""
    viewed = png_path.removesuffix(".png") + ".viewed.svg"
    with open(viewed, "wb") as out:
        out.write(with_viewport(svg_bytes, box, pixels_per_unit))
    rsvg([viewed], png_path)


# --- Importing one file ---------------------------------------------------------------


@dataclasses.dataclass
class Outcome:
    path: str
    # "not drawn" (by rsvg), "refused", "same", "different" or "failed" (kavro
    # failed otherwise than by refusing the file).
    verdict: str
    # The refusal, rsvg's complaint, kavro's failure or what differs.
    detail: str = ""


def read_bytes(path):
    with open(path, "rb") as file:
        return file.read()


def import_script(svg_path):
    """A script that places the file's symbol once."""
    return {
        "symbols": [{"name": "s", "svg": svg_path}],
        "selected": "s",
        "messages": [{"message": "stroke", "tool": "Singleshot", "path": [[0, 0], [0, 0]]}],
    }


def refusal_reason(stderr, svg_path):
    """The reason of kavro's one-line refusal, without the script's and the
    file's names in front of it."""
    line = stderr.strip().splitlines()[-1] if stderr.strip() else ""
    marker = svg_path + ": "
    return line[line.index(marker) + len(marker):] if marker in line else line


def art_box(dump):
    """The symbol's art bounds in the file's user units (x, y, width,
    height; the file's y runs down, the document's up)."""
    left, top, right, bottom = dump["symbols"][0]["bounds"]
    return left, -top, right - left, top - bottom


def placement(dump):
    """Where kavro's SVG draws the file's user space: the offset (dx, dy) of
    the one instance the script placed, in the SVG's own y-down units."""
    art = [item for layer in dump["layers"] for item in layer["art"]]
    if len(art) != 1 or art[0].get("kind") != "instance" or art[0]["matrix"][:4] != [1, 0, 0, 1]:
        raise RenderError("the script did not place one unscaled instance")
    dx, dy = art[0]["matrix"][4:]
    return dx, -dy


def moved(box, offset):
    return box[0] + offset[0], box[1] + offset[1], box[2], box[3]


def framed(box):
    """The box with MARGIN_SHARE of its larger side around it."""
    x, y, width, height = box
    margin = MARGIN_SHARE * max(width, height, 1e-6)
    return x - margin, y - margin, width + 2 * margin, height + 2 * margin


def import_and_compare(kavro, svg_path, work, keep):
    """Imports one file and compares the pictures; `work` is a fresh folder
    for this file alone."""
    try:
        rsvg(["-w", "32", "-a", svg_path], os.path.join(work, "drawable.png"))
    except RenderError as error:
        return Outcome(svg_path, "not drawn", str(error))
    script, dump, kavro_svg = (os.path.join(work, name) for name in ("script.json", "dump.json", "kavro.svg"))
    with open(script, "w", encoding="utf-8") as out:
        json.dump(import_script(svg_path), out)
    try:
        run = subprocess.run([kavro, "run", script, "--svg", kavro_svg, "--json", dump], capture_output=True,
                             text=True, errors="replace", timeout=KAVRO_SECONDS)
    except subprocess.TimeoutExpired:
        return Outcome(svg_path, "failed", f"kavro took more than {KAVRO_SECONDS} s")
    if run.returncode == 2:
        return Outcome(svg_path, "refused", refusal_reason(run.stderr, svg_path))
    if run.returncode != 0:
        last = run.stderr.strip().splitlines()[-1:] or ["no message"]
        return Outcome(svg_path, "failed", f"kavro exited with {run.returncode}: {last[0]}")
    with open(dump, encoding="utf-8") as dumped:
        dumped = json.load(dumped)
    original_png, kavro_png = os.path.join(work, "original.png"), os.path.join(work, "kavro.png")
    try:
        # Both pictures show the same part of the file's art on the same grid
        # of pixels, so that neither is resampled against the other.
        box = art_box(dumped)
        scale = ART_PIXELS / max(box[2], box[3], 1e-6)
        view = framed(box)
        draw_in_view(unclipped_page(read_bytes(svg_path)), view, scale, original_png)
        draw_in_view(read_bytes(kavro_svg), moved(view, placement(dumped)), scale, kavro_png)
    except RenderError as error:
        return Outcome(svg_path, "failed", f"the pictures could not be drawn: {error}")
    with Image.open(original_png) as image, Image.open(kavro_png) as other:
        comparison = compare_pictures(image, other)
    if keep:
        keep_pictures(keep, svg_path, original_png, kavro_png, comparison)
    if comparison.same:
        return Outcome(svg_path, "same")
    return Outcome(svg_path, "different", describe_difference(comparison))


def describe_difference(comparison):
    def size(shape):
        return "nothing" if shape is None else f"{shape[1]} x {shape[0]} px"
    return (f"{comparison.differing_pixels} pixels differ; the file's art {size(comparison.size)},"
            f" kavro's {size(comparison.other_size)}")


def keep_pictures(folder, svg_path, original_png, kavro_png, comparison):
    """Copies both pictures, and a picture of the difference when there is
    one, to `folder`, named after the file's path."""
    stem = os.path.join(folder, svg_path.strip("/").replace("/", "_").removesuffix(".svg"))
    with open(original_png, "rb") as source, open(stem + ".original.png", "wb") as out:
        out.write(source.read())
    with open(kavro_png, "rb") as source, open(stem + ".kavro.png", "wb") as out:
        out.write(source.read())
    if comparison.mask is not None and not comparison.same:
        difference_picture(comparison).save(stem + ".difference.png")


# --- The corpus ----------------------------------------------------------------------


def read_list(path):
    """The lines of a list file without its comments (#) and blank lines."""
    with open(path, encoding="utf-8") as lines:
        return [line.strip() for line in lines if line.strip() and not line.lstrip().startswith("#")]


def read_floor(path):
    values = read_list(path)
    if len(values) != 1 or not values[0].isdigit():
        raise ValueError(f"{path}: must hold one whole number (besides # comments)")
    return int(values[0])


def package_svg_files(package):
    listed = subprocess.run(["dpkg-query", "-L", package], capture_output=True, text=True, check=True)
    return [path for path in listed.stdout.splitlines()
            if path.endswith(".svg") and os.path.isfile(path) and not os.path.islink(path)]


def select_corpus(paths, per_folder=FILES_PER_FOLDER):
    """The corpus rule: in each folder, the files in name order, every k-th
    from the first, k the least step that takes at most `per_folder` files."""
    folders = collections.defaultdict(list)
    for path in sorted(set(paths)):
        folders[os.path.dirname(path)].append(path)
    chosen = []
    for folder in sorted(folders):
        files = folders[folder]
        chosen += files[::math.ceil(len(files) / per_folder)]
    return chosen


# --- Figures ---------------------------------------------------------------------------


# Pieces of a refusal that name one place or value rather than the kind of
# the refusal: line and column numbers, a value in parentheses (one word, such
# as a colour or url(#id); an explanation has spaces), quoted text, numbers.
REFUSAL_SPECIFICS = [
    (re.compile(r" at line \d+"), ""),
    (re.compile(r"line \d+, column \d+: "), ""),
    (re.compile(r"\((?:[^()\s]|\([^()\s]*\))*\)"), "(...)"),
    (re.compile(r"'[^']*'"), "'...'"),
    (re.compile(r"\"[^\"]*\""), '"..."'),
    (re.compile(r"\d+(\.\d+)?"), "N"),
]


def refusal_kind(reason):
    for pattern, replacement in REFUSAL_SPECIFICS:
        reason = pattern.sub(replacement, reason)
    return reason


@dataclasses.dataclass
class Figures:
    outcomes: list

    def count(self, *verdicts):
        return sum(1 for outcome in self.outcomes if outcome.verdict in verdicts)

    def of(self, verdict):
        return [outcome for outcome in self.outcomes if outcome.verdict == verdict]

    @property
    def drawn(self):
        return len(self.outcomes) - self.count("not drawn")

    @property
    def accepted(self):
        return self.count("same", "different")

    def refusal_kinds(self):
        """(count, kind, an example file) per kind, the commonest first."""
        kinds = collections.defaultdict(list)
        for outcome in self.of("refused"):
            kinds[refusal_kind(outcome.detail)].append(outcome.path)
        return sorted(((len(paths), kind, paths[0]) for kind, paths in kinds.items()),
                      key=lambda row: (-row[0], row[1]))

    def summary_lines(self):
        return [
            f"files in the corpus: {len(self.outcomes)}",
            f"drawn by rsvg-convert: {self.drawn} (the figures below count these alone)",
            f"accepted by kavro: {self.accepted}",
            f"accepted and the same: {self.count('same')}",
            f"accepted and different: {self.count('different')}",
            f"refused: {self.count('refused')}",
        ] + ([f"kavro failed otherwise: {self.count('failed')}"] if self.count("failed") else [])


def verdict_failures(figures, floor):
    """Why the corpus check fails, one line each (none when it passes)."""
    failures = [f"{outcome.path}: accepted and drawn differently: {outcome.detail}"
                for outcome in figures.of("different")]
    failures += [f"{outcome.path}: {outcome.detail}" for outcome in figures.of("failed")]
    if figures.count("same") < floor:
        failures.append(f"{figures.count('same')} files accepted and the same, fewer than the floor of "
                        f"{floor} ({os.path.relpath(FLOOR_FILE, ROOT)})")
    return failures


def package_version(package):
    query = subprocess.run(["dpkg-query", "-W", "-f", "${Version}", package], capture_output=True, text=True)
    return query.stdout.strip() or "not installed"


def markdown_code(text):
    """The text as inline code, fit for a table cell."""
    return "`" + text.replace("`", "'").replace("|", "\\|") + "`"


def docs_page(figures, floor):
    versions = ", ".join(f"{package} {package_version(package)}" for package in PACKAGES + ("librsvg2-bin",))
    lines = [
        "# The art corpus",
        "",
        "How real SVG art fares when the host imports it as a symbol: the files of",
        "`scripts/art-corpus/files.txt`, each imported by `kavro run` into a script that",
        "places its symbol once, then the file and kavro's SVG drawn by `rsvg-convert`",
        "at one scale, cropped to their content and compared pixel by pixel, allowing",
        "for anti-aliasing (docs/building.md, \"The art corpus\"). Written by",
        "`/usr/bin/python3 scripts/art_corpus.py check --write-docs docs/art-corpus.md`,",
        f"with {versions}.",
        "",
        "## Figures",
        "",
        "| | Files |",
        "|---|---|",
    ]
    lines += [f"| {label} | {value} |" for label, value in
              (line.split(": ", 1) for line in figures.summary_lines())]
    lines += ["", f"The floor of files accepted and the same (`scripts/art-corpus/floor.txt`) is {floor}.", ""]
    for title, verdict in (("Accepted and drawn differently", "different"), ("Kavro failed", "failed"),
                           ("Not drawn by rsvg-convert", "not drawn")):
        if figures.of(verdict):
            lines += [f"## {title}", ""]
            lines += [f"- `{outcome.path}`: {markdown_code(outcome.detail)}" for outcome in figures.of(verdict)]
            lines.append("")
    lines += ["## Refusals by kind", "",
              "Line numbers, values and counts are left out of a kind.", "",
              "| Files | Kind | For example |", "|---|---|---|"]
    lines += [f"| {count} | {markdown_code(kind)} | `{example}` |"
              for count, kind, example in figures.refusal_kinds()]
    lines += ["", "## Every refusal", ""]
    lines += [f"- `{outcome.path}`: {markdown_code(outcome.detail)}" for outcome in figures.of("refused")]
    return "\n".join(lines) + "\n"


# --- Commands ----------------------------------------------------------------------------


def check(arguments):
    try:
        paths, floor = read_list(CORPUS_LIST), read_floor(FLOOR_FILE)
    except (OSError, ValueError) as error:
        print(f"art_corpus.py: {error}", file=sys.stderr)
        return 2
    missing = [path for path in paths if not os.path.isfile(path)]
    if missing:
        print(f"art_corpus.py: {len(missing)} files of the corpus are not installed, the first {missing[0]}"
              " (scripts/setup.sh installs their packages)", file=sys.stderr)
        return 2
    kavro = os.path.abspath(arguments.kavro)
    if not os.access(kavro, os.X_OK):
        print(f"art_corpus.py: {arguments.kavro}: no kavro program there", file=sys.stderr)
        return 2
    if arguments.keep:
        os.makedirs(arguments.keep, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="kavro-art-") as work:
        def one(numbered):
            number, path = numbered
            folder = os.path.join(work, str(number))
            os.mkdir(folder)
            return import_and_compare(kavro, path, folder, arguments.keep)

        with concurrent.futures.ThreadPoolExecutor(arguments.jobs) as pool:
            figures = Figures(list(pool.map(one, enumerate(paths))))
    for line in figures.summary_lines():
        print(line)
    for count, kind, _ in figures.refusal_kinds():
        print(f"  {count:4} refused: {kind}")
    if arguments.write_docs:
        with open(arguments.write_docs, "w", encoding="utf-8") as out:
            out.write(docs_page(figures, floor))
    failures = verdict_failures(figures, floor)
    for failure in failures:
        print(f"art_corpus.py: FAILED: {failure}")
    if not failures:
        print(f"art_corpus.py: ok: no file accepted and drawn differently; {figures.count('same')} "
              f"accepted and the same, the floor is {floor}")
    return 1 if failures else 0


def select(_arguments):
    for path in select_corpus([path for package in PACKAGES for path in package_svg_files(package)]):
        print(path)
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    commands = parser.add_subparsers(dest="command", required=True)
    checking = commands.add_parser("check", help="import and compare every file of the corpus")
    checking.add_argument("--kavro", default=os.path.join(ROOT, "build", "app", "kavro"))
    checking.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    checking.add_argument("--keep", metavar="DIR", help="keep the pictures of each accepted file in DIR")
    checking.add_argument("--write-docs", metavar="FILE", help="write the figures and refusals to FILE")
    checking.set_defaults(run=check)
    commands.add_parser("select", help="print the corpus list by its rule").set_defaults(run=select)
    arguments = parser.parse_args()
    return arguments.run(arguments)


if __name__ == "__main__":
    sys.exit(main())
