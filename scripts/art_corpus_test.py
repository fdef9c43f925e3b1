"""Tests of art_corpus.py: the picture comparison on pictures rsvg-convert
draws, the viewport it sets, the corpus rule, the figures, and one file of
each outcome through the release build's kavro."""

import os
import shutil
import sys
import tempfile
import unittest

from PIL import Image

sys.path.insert(0, os.path.dirname(__file__))
import art_corpus  # noqa: E402


def svg(body, size=64):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
            f'viewBox="0 0 {size} {size}">{body}</svg>')


# A red disc and a blue square beside it.
TWO_SHAPES = '<circle cx="20" cy="20" r="12" fill="#c33"/><rect x="36" y="30" width="20" height="24" fill="#36c"/>'


class Pictures(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="art-corpus-test-")
        self.addCleanup(shutil.rmtree, self.folder)

    def write(self, name, text):
        path = os.path.join(self.folder, name)
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)
        return path

    def draw(self, text):
        """The picture rsvg-convert draws of an SVG text."""
        source = self.write(f"picture-{len(os.listdir(self.folder))}.svg", text)
        art_corpus.rsvg([source], source + ".png")
        with Image.open(source + ".png") as image:
            image.load()
            return image


class ComparePictures(Pictures):
    CASES = [
        # (what the case shows, the second picture's SVG, whether it is the same)
        ("the same drawing", svg(TWO_SHAPES), True),
        ("moved by a fraction of a pixel: only the anti-aliasing differs",
         svg(f'<g transform="translate(0.4 0.3)">{TWO_SHAPES}</g>'), True),
        ("edges drawn without anti-aliasing",
         svg(f'<g shape-rendering="crispEdges">{TWO_SHAPES}</g>'), True),
        ("moved by whole pixels, on a larger page: the crops are equal",
         svg(f'<g transform="translate(30 17)">{TWO_SHAPES}</g>', size=128), True),
        ("a colour changed within the tolerance", svg(TWO_SHAPES.replace("#c33", "#cc333c")), True),
        ("a colour changed", svg(TWO_SHAPES.replace("#36c", "#3c6")), False),
        ("a colour changed a little, past the tolerance", svg(TWO_SHAPES.replace("#c33", "#c36")), False),
        ("a shape's opacity lowered", svg(TWO_SHAPES.replace('fill="#36c"', 'fill="#36c" fill-opacity="0.8"')),
         False),
        ("a shape missing", svg('<circle cx="20" cy="20" r="12" fill="#c33"/>'), False),
        ("a small shape added", svg(TWO_SHAPES + '<rect x="5" y="50" width="3" height="3" fill="#000"/>'), False),
        ("scaled by a tenth", svg(f'<g transform="scale(1.1)">{TWO_SHAPES}</g>', size=128), False),
        ("one shape moved against the other", svg(TWO_SHAPES.replace('x="36"', 'x="38"')), False),
        ("nothing drawn", svg(""), False),
    ]

    def test_cases(self):
        reference = self.draw(svg(TWO_SHAPES))
        for name, other, same in self.CASES:
            with self.subTest(name):
                comparison = art_corpus.compare_pictures(reference, self.draw(other))
                self.assertEqual(comparison.same, same, comparison)
                # The comparison is symmetric.
                self.assertEqual(art_corpus.compare_pictures(self.draw(other), reference).same, same)

    def test_a_faint_drawing_is_content(self):
        faint = self.draw(svg('<rect x="8" y="8" width="20" height="10" fill="#000" fill-opacity="0.11"/>'))
        self.assertEqual(art_corpus.compare_pictures(faint, faint).size, (10, 20))
        self.assertFalse(art_corpus.compare_pictures(faint, self.draw(svg(""))).same)

    def test_two_empty_pictures_are_the_same(self):
        empty = self.draw(svg(""))
        comparison = art_corpus.compare_pictures(empty, empty)
        self.assertTrue(comparison.same)
        self.assertIsNone(comparison.size)

    def test_the_difference_is_counted_and_pictured_where_it_is(self):
        comparison = art_corpus.compare_pictures(self.draw(svg(TWO_SHAPES)),
                                                 self.draw(svg('<circle cx="20" cy="20" r="12" fill="#c33"/>')))
        # The square is 20 x 24 pixels; its anti-aliased edges may count or not.
        self.assertGreaterEqual(comparison.differing_pixels, 18 * 22)
        self.assertLessEqual(comparison.differing_pixels, 22 * 26)
        self.assertEqual(comparison.size, (46, 48))
        self.assertEqual(comparison.other_size, (24, 24))
        picture = art_corpus.difference_picture(comparison)
        self.assertEqual(picture.getpixel((10, 10)), (255, 255, 255))
        self.assertEqual(picture.getpixel((45, 30)), (200, 0, 0))


class Viewport(Pictures):
    def test_the_view_box_and_size_replace_the_files_own(self):
        cases = [
            ('<svg xmlns="http://www.w3.org/2000/svg" width="10mm" height=\'20\' viewBox="0 0 1 2" '
             'preserveAspectRatio="xMinYMin" inkscape:export-width="300" data-x="a>b">',
             '<svg width="40.000000" height="20.000000" viewBox="-1.000000 2.000000 4.000000 2.000000" '
             'preserveAspectRatio="none" xmlns="http://www.w3.org/2000/svg" inkscape:export-width="300" '
             'data-x="a>b">'),
            ('<svg:svg\n  xmlns:svg="http://www.w3.org/2000/svg">',
             '<svg:svg width="40.000000" height="20.000000" viewBox="-1.000000 2.000000 4.000000 2.000000" '
             'preserveAspectRatio="none"\n  xmlns:svg="http://www.w3.org/2000/svg">'),
        ]
        for tag, expected in cases:
            with self.subTest(tag):
                prolog = b'<?xml version="1.0"?>\n<!-- an <svg> of old -->\n'
                changed = art_corpus.with_viewport(prolog + tag.encode() + b"<path d='M 0 0'/></svg>", (-1, 2, 4, 2), 10)
                self.assertEqual(changed, prolog + expected.encode() + b"<path d='M 0 0'/></svg>")

    def test_a_file_without_an_svg_element_is_an_error(self):
        with self.assertRaises(art_corpus.RenderError):
            art_corpus.with_viewport(b"<html/>", (0, 0, 1, 1), 1)

    def test_the_page_size_is_the_importers(self):
        cases = [
            ('<svg viewBox="0 0 4 2" width="40" height="10">', ((40.0, b""), (10.0, b""))),
            ('<svg viewBox="0 0 4 2" width="8mm">', ((8.0, b"mm"), (4.0, b"mm"))),
            ("<svg viewBox='0,0,4,2' height='1in'>", ((2.0, b"in"), (1.0, b"in"))),
            ('<svg viewBox="0 0 4 2" width="100%" height="100%">', ((4.0, b""), (2.0, b""))),
            ('<svg width="40" height="10">', None),
            ('<svg viewBox="0 0 0 2" width="40">', None),
        ]
        for tag, expected in cases:
            with self.subTest(tag):
                self.assertEqual(art_corpus.page_size(tag.encode()), expected)

    def test_art_beyond_the_files_page_is_drawn_at_the_pages_scale(self):
        # The page is 10 x 10 units and shows 5 x 5 user units, so the square
        # at 20 to 30 user units lies at 40 to 60 on the page, beyond it.
        source = (b'<?xml version="1.0"?>\n<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" '
                  b'viewBox="0 0 5 5" overflow="hidden"><rect x="20" y="20" width="10" height="10"/></svg>\n')
        png = os.path.join(self.folder, "beyond.png")
        art_corpus.draw_in_view(art_corpus.unclipped_page(source), (35, 35, 30, 30), 2, png)
        with Image.open(png) as image:
            self.assertEqual(image.size, (60, 60))
            self.assertEqual(image.getbbox(), (10, 10, 50, 50))


class Corpus(unittest.TestCase):
    def test_each_folder_gives_every_kth_file_in_name_order(self):
        paths = [f"/a/{n:02}.svg" for n in range(45)] + ["/b/y.svg", "/b/x.svg", "/b/x.svg"]
        chosen = art_corpus.select_corpus(paths, per_folder=20)
        self.assertEqual(chosen, [f"/a/{n:02}.svg" for n in range(0, 45, 3)] + ["/b/x.svg", "/b/y.svg"])

    def test_the_floor_is_one_whole_number(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "floor.txt")
            for text, floor in [("# the floor\n\n12\n", 12), ("12\n13\n", None), ("many\n", None), ("", None)]:
                with self.subTest(text), open(path, "w", encoding="utf-8") as out:
                    out.write(text)
                if floor is None:
                    with self.assertRaises(ValueError):
                        art_corpus.read_floor(path)
                else:
                    self.assertEqual(art_corpus.read_floor(path), floor)


class Figures(unittest.TestCase):
    def test_refusals_are_counted_by_kind(self):
        figures = art_corpus.Figures([
            art_corpus.Outcome("/a.svg", "refused", "<path> at line 4 has a stroke (#000), which is not supported"),
            art_corpus.Outcome("/b.svg", "refused", "<path> at line 9 has a stroke (url(#g)), which is not supported"),
            art_corpus.Outcome("/c.svg", "refused",
                               "<style> at line 3 is not supported (style sheets are not read: give fills as attributes)"),
            art_corpus.Outcome("/d.svg", "refused", "line 3, column 14: not well-formed XML: invalid closing tag name"),
            art_corpus.Outcome("/e.svg", "refused", "<path> at line 2: d: unexpected 'X' at offset 6"),
            art_corpus.Outcome("/f.svg", "not drawn", "no dimensions"),
            art_corpus.Outcome("/g.svg", "same"),
        ])
        self.assertEqual(figures.refusal_kinds(), [
            (2, "<path> has a stroke (...), which is not supported", "/a.svg"),
            (1, "<path>: d: unexpected '...' at offset N", "/e.svg"),
            (1, "<style> is not supported (style sheets are not read: give fills as attributes)", "/c.svg"),
            (1, "not well-formed XML: invalid closing tag name", "/d.svg"),
        ])
        self.assertEqual((figures.drawn, figures.accepted), (6, 1))

    def test_the_check_fails_on_art_drawn_differently_on_a_failure_and_below_the_floor(self):
        same, different = art_corpus.Outcome("/s.svg", "same"), art_corpus.Outcome("/d.svg", "different", "3 pixels")
        failed = art_corpus.Outcome("/f.svg", "failed", "kavro exited with 134")
        cases = [
            ([same, art_corpus.Outcome("/r.svg", "refused", "has no shapes")], 1, []),
            ([same, different], 1, ["/d.svg: accepted and drawn differently: 3 pixels"]),
            ([same, failed], 0, ["/f.svg: kavro exited with 134"]),
            ([same], 2, ["1 files accepted and the same, fewer than the floor of 2"]),
        ]
        for outcomes, floor, failures in cases:
            with self.subTest(failures):
                found = art_corpus.verdict_failures(art_corpus.Figures(outcomes), floor)
                self.assertEqual([line.split(" (")[0] for line in found], failures)


KAVRO = os.path.join(art_corpus.ROOT, "build", "app", "kavro")


@unittest.skipUnless(os.access(KAVRO, os.X_OK), "needs the release build's kavro (build/app/kavro)")
class ImportAndCompare(Pictures):
    """One file of each outcome, imported by the real command."""

    def outcome(self, text):
        source = self.write(f"art-{len(os.listdir(self.folder))}.svg", text)
        work = tempfile.mkdtemp(dir=self.folder)
        return art_corpus.import_and_compare(KAVRO, source, work, None)

    def test_outcomes(self):
        # Off the page, turned and in millimetres: only the art matters.
        moved = ('<svg xmlns="http://www.w3.org/2000/svg" width="20mm" height="10mm" viewBox="0 0 20 10">'
                 '<g transform="rotate(30 50 50)"><path d="M 40 40 h 30 v 10 h -10 z" fill="#2a7"/>'
                 '<circle cx="80" cy="60" r="5" fill="#a27" opacity="0.5"/></g></svg>')
        cases = [
            ("accepted and the same", svg(TWO_SHAPES), "same", ""),
            ("art beyond the page, accepted and the same", moved, "same", ""),
            ("refused with its reason", svg('<path d="M 1 1 H 9" stroke="#000" marker-end="url(#m)"/>'),
             "refused", "<path> at line 1: markers are not supported"),
            ("not drawn by rsvg-convert", "<svg", "not drawn", ""),
        ]
        for name, text, verdict, detail in cases:
            with self.subTest(name):
                outcome = self.outcome(text)
                self.assertEqual(outcome.verdict, verdict, outcome.detail)
                self.assertTrue(outcome.detail.startswith(detail), outcome.detail)


if __name__ == "__main__":
    unittest.main()
