// Our own SVG documents drawn by librsvg onto cairo's surfaces: an image written as PNG,
// and pages of a PDF with its outline. What a map looks like is decided by the SVG
// writers alone; these only put their documents on pixels or paper.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "map/image_grid.h"
#include "map/page_list.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;
typedef struct _cairo_pattern cairo_pattern_t;

namespace korvanth {

/// Loads librsvg and cairo, which the writers below need; false with the reason when
/// they cannot be loaded.
bool loadRasterWriters(std::string& reason);

/// The SVG document `svg`, of `extent` in its own units, as a PNG laid out by `grid`;
/// false with the reason when it cannot be drawn. loadRasterWriters first.
bool renderPng(std::string_view svg, const Box& extent, const ImageGrid& grid, std::string& png,
               std::string& error);

/// A PDF being written into `bytes`, a page at a time.
struct PdfBook {
    cairo_surface_t* surface = nullptr;
    cairo_t* context = nullptr;
    std::string* bytes = nullptr;
    Paper paper;
    int pages = 0;
    std::vector<cairo_pattern_t*> stamps;  // drawn groups, by the numbers addPdfStamp gives
};

/// Begins a PDF of pages of `paper`, titled `title`. loadRasterWriters first.
bool beginPdf(PdfBook& book, const Paper& paper, std::string_view title, std::string& bytes,
              std::string& error);

/// Records an SVG document of the paper's size for many pages to show, which the PDF
/// then holds once; gives its number for addPdfPage, or -1 with the reason.
int addPdfStamp(PdfBook& book, std::string_view svg, std::string& error);

/// Adds a page drawn from an SVG document of the paper's size (appendPageSvg), with the
/// stamp numbered `stamp` over it (none if -1), labelled `label` in a viewer's page
/// list; it is page `book.pages` afterwards, counted from 1.
bool addPdfPage(PdfBook& book, std::string_view svg, int stamp, std::string_view label, std::string& error);

/// Adds an outline entry that opens page `page` (counted from 1) under `parent` (0 for
/// the top level), and gives its id, the parent of entries under it.
int addPdfOutline(PdfBook& book, int parent, std::string_view text, int page);

/// Ends the PDF: its bytes are whole when this gives true. The book is freed either way.
bool endPdf(PdfBook& book, std::string& error);

}  // namespace korvanth
