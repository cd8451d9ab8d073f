// Loading librsvg and cairo by their sonames. librsvg needs cairo and GLib itself, so its
// handle finds GLib's entries too; cairo is opened by its own name all the same, so that
// the entries of the PDF surface come from the library that is asked for. libpng, which
// cairo needs too, is opened by its name for the same reason.
#include "raster/raster_library.h"

#include <dlfcn.h>

namespace korvanth {

namespace {

RasterLibrary library;
bool loaded = false;

constexpr const char* svgSoname = "librsvg-2.so.2";
constexpr const char* cairoSoname = "libcairo.so.2";
constexpr const char* pngSoname = "libpng16.so.16";

template <typename Entry>
bool bind(void* handle, const char* name, Entry& entry, std::string& missing) {
    entry = reinterpret_cast<Entry>(dlsym(handle, name));
    if (entry == nullptr && missing.empty()) missing = name;
    return entry != nullptr;
}

bool bindSvg(void* handle, std::string& missing) {
    bool all = true;
#define KORVANTH_BIND(entry) all = bind(handle, #entry, library.entry, missing) && all
    KORVANTH_BIND(rsvg_handle_new_from_data);
    KORVANTH_BIND(rsvg_handle_render_document);
    KORVANTH_BIND(rsvg_handle_set_dpi);
    KORVANTH_BIND(g_object_unref);
    KORVANTH_BIND(g_error_free);
#undef KORVANTH_BIND
    return all;
}

bool bindCairo(void* handle, std::string& missing) {
    bool all = true;
#define KORVANTH_BIND(entry) all = bind(handle, #entry, library.entry, missing) && all
    KORVANTH_BIND(cairo_image_surface_create);
    KORVANTH_BIND(cairo_pdf_surface_create_for_stream);
    KORVANTH_BIND(cairo_pdf_surface_set_size);
    KORVANTH_BIND(cairo_pdf_surface_add_outline);
    KORVANTH_BIND(cairo_pdf_surface_set_metadata);
    KORVANTH_BIND(cairo_pdf_surface_set_page_label);
    KORVANTH_BIND(cairo_surface_status);
    KORVANTH_BIND(cairo_surface_finish);
    KORVANTH_BIND(cairo_surface_destroy);
    KORVANTH_BIND(cairo_surface_flush);
    KORVANTH_BIND(cairo_create);
    KORVANTH_BIND(cairo_destroy);
    KORVANTH_BIND(cairo_status);
    KORVANTH_BIND(cairo_status_to_string);
    KORVANTH_BIND(cairo_set_source_rgb);
    KORVANTH_BIND(cairo_set_source);
    KORVANTH_BIND(cairo_push_group);
    KORVANTH_BIND(cairo_pop_group);
    KORVANTH_BIND(cairo_pattern_destroy);
    KORVANTH_BIND(cairo_save);
    KORVANTH_BIND(cairo_restore);
    KORVANTH_BIND(cairo_paint);
    KORVANTH_BIND(cairo_translate);
    KORVANTH_BIND(cairo_scale);
    KORVANTH_BIND(cairo_show_page);
    KORVANTH_BIND(cairo_image_surface_get_data);
    KORVANTH_BIND(cairo_image_surface_get_stride);
#undef KORVANTH_BIND
    return all;
}

bool bindPng(void* handle, std::string& missing) {
    bool all = true;
#define KORVANTH_BIND(entry) all = bind(handle, #entry, library.entry, missing) && all
    KORVANTH_BIND(png_create_write_struct);
    KORVANTH_BIND(png_create_info_struct);
    KORVANTH_BIND(png_destroy_write_struct);
    KORVANTH_BIND(png_set_longjmp_fn);
    KORVANTH_BIND(png_set_write_fn);
    KORVANTH_BIND(png_get_io_ptr);
    KORVANTH_BIND(png_set_IHDR);
    KORVANTH_BIND(png_set_compression_level);
    KORVANTH_BIND(png_set_filter);
    KORVANTH_BIND(png_set_filler);
    KORVANTH_BIND(png_set_bgr);
    KORVANTH_BIND(png_write_info);
    KORVANTH_BIND(png_write_row);
    KORVANTH_BIND(png_write_end);
#undef KORVANTH_BIND
    return all;
}

// Opens one library and binds its entries; the reason names what is missing.
bool open(const char* soname, bool (*bindAll)(void*, std::string&), std::string& reason) {
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        reason = std::string("the library ") + soname + " cannot be loaded (is it installed?)";
        return false;
    }
    std::string missing;
    if (!bindAll(handle, missing)) {
        reason = std::string("the library ") + soname + " lacks " + missing;
        dlclose(handle);
        return false;
    }
    return true;
}

}  // namespace

bool loadRasterLibrary(std::string& reason) {
    if (loaded) return true;
    if (!open(cairoSoname, bindCairo, reason) || !open(svgSoname, bindSvg, reason) ||
        !open(pngSoname, bindPng, reason))
        return false;
    loaded = true;
    return true;
}

const RasterLibrary& rasterLibrary() { return library; }

}  // namespace korvanth
