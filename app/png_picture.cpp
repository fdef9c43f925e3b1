/*
 * WritePng turns SVG text into a PNG written to a stream. librsvg parses the text and gives its
 * intrinsic size in pixels. That size is multiplied by the scale and rounded up, then checked
 * against kMaxPngPixels. The document is drawn to fill a cairo ARGB32 image surface, which cairo
 * encodes as PNG through WriteInto. Each librsvg and cairo object is held by a unique_ptr with a
 * Freed deleter, so it is released even when Fail throws OutputError partway through.
 */
#include "app/png_picture.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>

#include "app/output_files.h"

namespace kavro::app {
namespace {

// Turns a C release function into a deleter type, so each alias below releases its object with the
// matching library call.
template <class T, void (*Free)(T *)>
struct Freed {
  void operator()(T *object) const { Free(object); }
};
// g_object_unref takes a gpointer, so this wrapper gives it the exact void(RsvgHandle *) signature
// the Freed template needs.
void UnrefObject(RsvgHandle *handle) { g_object_unref(handle); }
using Handle = std::unique_ptr<RsvgHandle, Freed<RsvgHandle, UnrefObject>>;
using Surface = std::unique_ptr<cairo_surface_t, Freed<cairo_surface_t, cairo_surface_destroy>>;
using Context = std::unique_ptr<cairo_t, Freed<cairo_t, cairo_destroy>>;

[[noreturn]] void Fail(const std::string &what) {
  throw OutputError("cannot render the PNG picture: " + what);
}

Handle ReadSvg(std::string_view svg) {
  GError *error = nullptr;
  Handle handle(
      rsvg_handle_new_from_data(reinterpret_cast<const guint8 *>(svg.data()), svg.size(), &error));
  if (!handle) {
    // The error may be null even when no handle came back, and its message is copied before
    // g_clear_error frees it.
    const std::string message = error != nullptr ? error->message : "librsvg read nothing";
    g_clear_error(&error);
    Fail(message);
  }
  return handle;
}

// This is cairo's write callback, with `out` being the ostream WritePng passes. Once the stream
// goes bad it reports a write error, which makes the PNG write fail.
cairo_status_t WriteInto(void *out, const unsigned char *data, unsigned int length) {
  static_cast<std::ostream *>(out)->write(reinterpret_cast<const char *>(data), length);
  return static_cast<std::ostream *>(out)->good() ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

void WritePng(std::ostream &out, std::string_view svg, double scale) {
  const Handle handle = ReadSvg(svg);
  gdouble width = 0;
  gdouble height = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height)) {
    Fail("the SVG has no size");
  }
  // Rounding up keeps fractional pixels; for example, 90.5 by 40 at scale 3 gives 271.5, so the
  // picture is 272 by 120.
  const double pixelsWide = std::ceil(width * scale);
  const double pixelsHigh = std::ceil(height * scale);
  // The checks are done in double, so the product cannot overflow. A zero size or a scale of zero
  // or less gives a side under 1. Passing these checks keeps each side within int range for the
  // cast below.
  if (pixelsWide < 1 || pixelsHigh < 1 || pixelsWide * pixelsHigh > kMaxPngPixels) {
    std::ostringstream size;
    // Fixed notation with precision 0 prints whole numbers with no exponent, such as "272 by 120".
    size << std::fixed << std::setprecision(0) << pixelsWide << " by " << pixelsHigh;
    Fail("a picture of " + size.str() + " pixels is past the limit of " +
         std::to_string(kMaxPngPixels) + " pixels");
  }
  const Surface surface(cairo_image_surface_create(
      CAIRO_FORMAT_ARGB32, static_cast<int>(pixelsWide), static_cast<int>(pixelsHigh)));
  const Context context(cairo_create(surface.get()));
  // The viewport covers the whole surface, so the document is scaled to fill the picture.
  const RsvgRectangle viewport{0, 0, pixelsWide, pixelsHigh};
  GError *error = nullptr;
  if (!rsvg_handle_render_document(handle.get(), context.get(), &viewport, &error)) {
    const std::string message = error != nullptr ? error->message : "librsvg drew nothing";
    g_clear_error(&error);
    Fail(message);
  }
  if (cairo_surface_write_to_png_stream(surface.get(), WriteInto, &out) != CAIRO_STATUS_SUCCESS) {
    Fail("the PNG could not be written");
  }
}

}  // namespace kavro::app
