// librsvg, cairo and libpng, loaded when a PNG or PDF is asked for rather than when the program
// starts: a conversion to SVG alone never maps them. The raster writers call them only
// through rasterLibrary(), once loadRasterLibrary has succeeded; each entry has the type
// the library's own header gives it.
#pragma once

#include <cairo-pdf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>
#include <png.h>

#include <string>

namespace korvanth {

struct RasterLibrary {
    // librsvg, and the two GLib calls that free what it hands back.
    decltype(&::rsvg_handle_new_from_data) rsvg_handle_new_from_data = nullptr;
    decltype(&::rsvg_handle_render_document) rsvg_handle_render_document = nullptr;
    decltype(&::rsvg_handle_set_dpi) rsvg_handle_set_dpi = nullptr;
    decltype(&::g_object_unref) g_object_unref = nullptr;
    decltype(&::g_error_free) g_error_free = nullptr;
    // cairo: image surfaces and their PNG, PDF surfaces and their outline, groups for
    // what many pages share.
    decltype(&::cairo_image_surface_create) cairo_image_surface_create = nullptr;
    decltype(&::cairo_pdf_surface_create_for_stream) cairo_pdf_surface_create_for_stream = nullptr;
    decltype(&::cairo_pdf_surface_set_size) cairo_pdf_surface_set_size = nullptr;
    decltype(&::cairo_pdf_surface_add_outline) cairo_pdf_surface_add_outline = nullptr;
    decltype(&::cairo_pdf_surface_set_metadata) cairo_pdf_surface_set_metadata = nullptr;
    decltype(&::cairo_pdf_surface_set_page_label) cairo_pdf_surface_set_page_label = nullptr;
    decltype(&::cairo_surface_status) cairo_surface_status = nullptr;
    decltype(&::cairo_surface_finish) cairo_surface_finish = nullptr;
    decltype(&::cairo_surface_destroy) cairo_surface_destroy = nullptr;
    decltype(&::cairo_surface_flush) cairo_surface_flush = nullptr;
    decltype(&::cairo_create) cairo_create = nullptr;
    decltype(&::cairo_destroy) cairo_destroy = nullptr;
    decltype(&::cairo_status) cairo_status = nullptr;
    decltype(&::cairo_status_to_string) cairo_status_to_string = nullptr;
    decltype(&::cairo_set_source_rgb) cairo_set_source_rgb = nullptr;
    decltype(&::cairo_set_source) cairo_set_source = nullptr;
    decltype(&::cairo_push_group) cairo_push_group = nullptr;
    decltype(&::cairo_pop_group) cairo_pop_group = nullptr;
    decltype(&::cairo_pattern_destroy) cairo_pattern_destroy = nullptr;
    decltype(&::cairo_save) cairo_save = nullptr;
    decltype(&::cairo_restore) cairo_restore = nullptr;
    decltype(&::cairo_paint) cairo_paint = nullptr;
    decltype(&::cairo_translate) cairo_translate = nullptr;
    decltype(&::cairo_scale) cairo_scale = nullptr;
    decltype(&::cairo_show_page) cairo_show_page = nullptr;
    decltype(&::cairo_image_surface_get_data) cairo_image_surface_get_data = nullptr;
    decltype(&::cairo_image_surface_get_stride) cairo_image_surface_get_stride = nullptr;
    // libpng, which writes the images: cairo's own PNG writer leaves zlib and the row
    // filters at libpng's defaults, which take five times as long on a map's flat colours
    // and make a larger file.
    decltype(&::png_create_write_struct) png_create_write_struct = nullptr;
    decltype(&::png_create_info_struct) png_create_info_struct = nullptr;
    decltype(&::png_destroy_write_struct) png_destroy_write_struct = nullptr;
    decltype(&::png_set_longjmp_fn) png_set_longjmp_fn = nullptr;
    decltype(&::png_set_write_fn) png_set_write_fn = nullptr;
    decltype(&::png_get_io_ptr) png_get_io_ptr = nullptr;
    decltype(&::png_set_IHDR) png_set_IHDR = nullptr;
    decltype(&::png_set_compression_level) png_set_compression_level = nullptr;
    decltype(&::png_set_filter) png_set_filter = nullptr;
    decltype(&::png_set_filler) png_set_filler = nullptr;
    decltype(&::png_set_bgr) png_set_bgr = nullptr;
    decltype(&::png_write_info) png_write_info = nullptr;
    decltype(&::png_write_row) png_write_row = nullptr;
    decltype(&::png_write_end) png_write_end = nullptr;
};

/// Loads librsvg, cairo and libpng and every entry the raster writers use, once; false, with a
/// reason, when a library or an entry is missing.
bool loadRasterLibrary(std::string& reason);

/// The loaded libraries; only after loadRasterLibrary has succeeded.
const RasterLibrary& rasterLibrary();

}  // namespace korvanth
