#include "raster/raster_writer.h"

#include <bit>
#include <csetjmp>

#include "common/digit_text.h"
#include "raster/raster_library.h"

namespace korvanth {

namespace {

constexpr double pointsPerMillimetre = 72 / 25.4;

const RasterLibrary& lib() { return rasterLibrary(); }

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// A document parsed by librsvg, freed when it goes.
struct SvgDocument {
    RsvgHandle* handle = nullptr;
    SvgDocument() = default;
    SvgDocument(const SvgDocument&) = delete;
    SvgDocument& operator=(const SvgDocument&) = delete;
    ~SvgDocument() {
        if (handle != nullptr) lib().g_object_unref(handle);
    }
};

bool parseSvg(std::string_view svg, SvgDocument& document, std::string& error) {
    GError* failure = nullptr;
    document.handle =
        lib().rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &failure);
    if (document.handle == nullptr) {
        error = std::string("librsvg cannot read a picture: ") + (failure != nullptr ? failure->message : "");
        if (failure != nullptr) lib().g_error_free(failure);
        return false;
    }
    return true;
}

bool drawSvg(const SvgDocument& document, cairo_t* context, const RsvgRectangle& viewport,
             std::string& error) {
    GError* failure = nullptr;
    if (!lib().rsvg_handle_render_document(document.handle, context, &viewport, &failure)) {
        error = std::string("librsvg cannot draw a picture: ") + (failure != nullptr ? failure->message : "");
        if (failure != nullptr) lib().g_error_free(failure);
        return false;
    }
    if (lib().cairo_status(context) != CAIRO_STATUS_SUCCESS) {
        error = std::string("cairo cannot draw a picture: ") +
                lib().cairo_status_to_string(lib().cairo_status(context));
        return false;
    }
    return true;
}

std::string cairoFault(std::string_view what, cairo_status_t status) {
    return "cairo cannot " + std::string(what) + ": " + lib().cairo_status_to_string(status);
}

void appendPngBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(lib().png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void flushPng(png_structp) {}

// zlib's level 2 with the rows unfiltered: on a map's flat colours five times as quick
// as libpng's defaults (level 6, each row's best filter tried), and a fifth smaller.
constexpr int pngCompressionLevel = 2;

// The image as a PNG of 8-bit RGB appended to `png`; false when libpng fails, which it
// reports by a long jump back here, so that nothing here has a destructor to run.
bool writePngImage(cairo_surface_t* surface, int width, int height, std::string& png) {
    png_structp writer = lib().png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (writer == nullptr) return false;
    png_infop info = lib().png_create_info_struct(writer);
    if (info == nullptr) {
        lib().png_destroy_write_struct(&writer, nullptr);
        return false;
    }
    if (setjmp(*lib().png_set_longjmp_fn(writer, std::longjmp, sizeof(std::jmp_buf))) != 0) {
        lib().png_destroy_write_struct(&writer, &info);
        return false;
    }
    lib().png_set_write_fn(writer, &png, appendPngBytes, flushPng);
    lib().png_set_IHDR(writer, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                       PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                       PNG_FILTER_TYPE_DEFAULT);
    lib().png_set_compression_level(writer, pngCompressionLevel);
    lib().png_set_filter(writer, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    lib().png_write_info(writer, info);
    // cairo's pixels are 32-bit words of unused, red, green and blue, from the high byte.
    if constexpr (std::endian::native == std::endian::little) {
        lib().png_set_filler(writer, 0, PNG_FILLER_AFTER);
        lib().png_set_bgr(writer);
    } else {
        lib().png_set_filler(writer, 0, PNG_FILLER_BEFORE);
    }
    const unsigned char* pixels = lib().cairo_image_surface_get_data(surface);
    const int stride = lib().cairo_image_surface_get_stride(surface);
    for (int row = 0; row < height; ++row)
        lib().png_write_row(writer, pixels + static_cast<std::ptrdiff_t>(row) * stride);
    lib().png_write_end(writer, nullptr);
    lib().png_destroy_write_struct(&writer, &info);
    return true;
}

}  // namespace

bool loadRasterWriters(std::string& reason) { return loadRasterLibrary(reason); }

bool renderPng(std::string_view svg, const Box& extent, const ImageGrid& grid, std::string& png,
               std::string& error) {
    SvgDocument document;
    if (!parseSvg(svg, document, error)) return false;
    // The pictures are opaque, drawn on white as their own background is: an image
    // without alpha, whose PNG is a quarter smaller and quicker to compress, and whose
    // edge of less than a pixel, outside the moved picture, is white too.
    cairo_surface_t* surface = lib().cairo_image_surface_create(CAIRO_FORMAT_RGB24, grid.width, grid.height);
    if (lib().cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        error = cairoFault("make an image of " + wholeNumberText(grid.width) + " by " +
                               wholeNumberText(grid.height) + " pixels",
                           lib().cairo_surface_status(surface));
        lib().cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* context = lib().cairo_create(surface);
    lib().cairo_set_source_rgb(context, 1, 1, 1);
    lib().cairo_paint(context);
    lib().cairo_translate(context, grid.shift.x, grid.shift.y);
    lib().cairo_scale(context, grid.scale, grid.scale);
    bool drawn = drawSvg(document, context, {extent.x, extent.y, extent.width, extent.height}, error);
    lib().cairo_destroy(context);
    if (drawn) {
        lib().cairo_surface_flush(surface);
        if (!writePngImage(surface, grid.width, grid.height, png)) {
            error = "libpng cannot write a PNG";
            drawn = false;
        }
    }
    lib().cairo_surface_destroy(surface);
    return drawn;
}

bool beginPdf(PdfBook& book, const Paper& paper, std::string_view title, std::string& bytes,
              std::string& error) {
    book = {};
    book.bytes = &bytes;
    book.paper = paper;
    book.surface = lib().cairo_pdf_surface_create_for_stream(
        appendBytes, &bytes, paper.width * pointsPerMillimetre, paper.height * pointsPerMillimetre);
    const cairo_status_t status = lib().cairo_surface_status(book.surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = cairoFault("begin a PDF", status);
        lib().cairo_surface_destroy(book.surface);
        book.surface = nullptr;
        return false;
    }
    lib().cairo_pdf_surface_set_metadata(book.surface, CAIRO_PDF_METADATA_TITLE, std::string(title).c_str());
    lib().cairo_pdf_surface_set_metadata(book.surface, CAIRO_PDF_METADATA_CREATOR, "korvanth-map");
    book.context = lib().cairo_create(book.surface);
    return true;
}

int addPdfStamp(PdfBook& book, std::string_view svg, std::string& error) {
    SvgDocument document;
    if (!parseSvg(svg, document, error)) return -1;
    // Drawn as a group of the PDF's own context: librsvg, seeing a PDF as the target,
    // keeps the text as text, which it would draw as shapes into a recording of its own.
    const RsvgRectangle page{0, 0, book.paper.width * pointsPerMillimetre,
                             book.paper.height * pointsPerMillimetre};
    lib().cairo_push_group(book.context);
    const bool drawn = drawSvg(document, book.context, page, error);
    book.stamps.push_back(lib().cairo_pop_group(book.context));
    return drawn ? static_cast<int>(book.stamps.size()) - 1 : -1;
}

bool addPdfPage(PdfBook& book, std::string_view svg, int stamp, std::string_view label, std::string& error) {
    SvgDocument document;
    if (!parseSvg(svg, document, error)) return false;
    lib().cairo_pdf_surface_set_size(book.surface, book.paper.width * pointsPerMillimetre,
                                     book.paper.height * pointsPerMillimetre);
    lib().cairo_pdf_surface_set_page_label(book.surface, std::string(label).c_str());
    const RsvgRectangle page{0, 0, book.paper.width * pointsPerMillimetre,
                             book.paper.height * pointsPerMillimetre};
    if (!drawSvg(document, book.context, page, error)) return false;
    if (stamp >= 0) {
        // A group painted as a source stays shapes and text, and cairo writes it into the
        // PDF once, however many pages show it.
        lib().cairo_save(book.context);
        lib().cairo_set_source(book.context, book.stamps[static_cast<std::size_t>(stamp)]);
        lib().cairo_paint(book.context);
        lib().cairo_restore(book.context);
        const cairo_status_t status = lib().cairo_status(book.context);
        if (status != CAIRO_STATUS_SUCCESS) {
            error = cairoFault("draw a page", status);
            return false;
        }
    }
    lib().cairo_show_page(book.context);
    ++book.pages;
    return true;
}

int addPdfOutline(PdfBook& book, int parent, std::string_view text, int page) {
    const std::string link = "page=" + wholeNumberText(page);
    return lib().cairo_pdf_surface_add_outline(book.surface, parent, std::string(text).c_str(), link.c_str(),
                                               static_cast<cairo_pdf_outline_flags_t>(0));
}

bool endPdf(PdfBook& book, std::string& error) {
    if (book.surface == nullptr) return false;
    if (book.context != nullptr) lib().cairo_destroy(book.context);
    lib().cairo_surface_finish(book.surface);
    for (cairo_pattern_t* stamp : book.stamps) lib().cairo_pattern_destroy(stamp);
    book.stamps.clear();
    const cairo_status_t status = lib().cairo_surface_status(book.surface);
    lib().cairo_surface_destroy(book.surface);
    book.surface = nullptr;
    book.context = nullptr;
    if (status != CAIRO_STATUS_SUCCESS) {
        error = cairoFault("write the PDF", status);
        return false;
    }
    return true;
}

}  // namespace korvanth
