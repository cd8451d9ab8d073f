// The index page's parts agree: every id its script and style sheet look for is an
// element of the page the program writes, and every map its views bar links to is one
// the script can show.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "map/html_writer.h"
#include "map/listing_parser.h"
#include "map/page_texts.h"
#include "map/svg_writer.h"
#include "support/listing_run.h"

namespace korvanth {
namespace {

std::string twoSectorPage() {
    testing::ListingRun run;
    const ListingParse parse = parseListing(run.produce(testing::discSettings(2)));
    EXPECT_TRUE(parse.ok);
    const DrawingOptions looks;
    return indexHtml(parse.map, looks, drawQuadrant(parse.map, looks));
}

// Every text in `text` that follows `opening`, up to the first of `ends`.
std::set<std::string> textsAfter(std::string_view text, std::string_view opening, std::string_view ends) {
    std::set<std::string> found;
    for (std::size_t at = text.find(opening); at != std::string_view::npos; at = text.find(opening, at)) {
        at += opening.size();
        found.emplace(text.substr(at, text.find_first_of(ends, at) - at));
    }
    return found;
}

// The ids of a style sheet's selectors: "#name", not a colour such as "#c8c8c8".
std::set<std::string> styledIds(std::string_view style) {
    constexpr std::string_view nameCharacters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";
    std::set<std::string> found;
    for (const std::string& name : textsAfter(style, "#", " ,.:{[")) {
        const std::string id = name.substr(0, name.find_first_not_of(nameCharacters));
        const bool colour = (id.size() == 3 || id.size() == 6) &&
                            id.find_first_not_of("0123456789abcdef") == std::string::npos;
        if (!id.empty() && !colour) found.insert(id);
    }
    return found;
}

bool hasElement(const std::string& page, const std::string& id) {
    return page.find(" id=\"" + id + "\"") != std::string::npos;
}

TEST(IndexPage, EveryIdTheScriptAndStyleSheetNameIsInThePage) {
    const std::string page = twoSectorPage();
    std::set<std::string> ids;
    for (const std::string_view lookup : {"getElementById('", "unpack('", "views.get('"}) {
        ids.merge(textsAfter(viewerScript, lookup, "'"));
    }
    ids.merge(textsAfter(viewerScript, "querySelectorAll('#", " '"));
    EXPECT_GE(ids.size(), 10u) << "the script's lookups are no longer the ones this test reads";
    ids.merge(styledIds(viewerStyle));
    for (const std::string& id : ids) {
        EXPECT_FALSE(id.empty()) << "a lookup of no id: a name missing from cmake/page_texts.cmake?";
        EXPECT_TRUE(hasElement(page, id)) << "no element has the id " << id;
    }
}

TEST(IndexPage, EveryViewLinkedIsOneTheScriptCanShow) {
    const std::string page = twoSectorPage();
    const std::size_t barStart = page.find("<nav id=\"" + std::string(pageIds.views) + "\"");
    ASSERT_NE(barStart, std::string::npos);
    const std::string bar = page.substr(barStart, page.find("</nav>", barStart) - barStart);
    const std::set<std::string> linked = textsAfter(bar, "href=\"#", "\"");
    EXPECT_EQ(linked, (std::set<std::string>{"overview", "sector-1", "sector-2"}));
    // The overview is in the page; a sector waits as text until first shown.
    EXPECT_TRUE(hasElement(page, "overview"));
    // The script shows a view of that form by its holder's id.
    EXPECT_NE(viewerScript.find("/^" + std::string(pageIds.sectorPrefix) + "\\d+$/"), std::string_view::npos);
    for (const std::string sector : {"sector-1", "sector-2"}) {
        const std::string holder = "<script type=\"text/html\" id=\"" + sector +
                                   std::string(pageIds.templateSuffix) + "\"><svg id=\"" + sector +
                                   "\" class=\"view\"";
        EXPECT_NE(page.find(holder), std::string::npos) << sector;
    }
}

TEST(IndexPage, TheTemplateLeavesNoSlotOrIdUnfilled) {
    const std::string page = twoSectorPage();
    EXPECT_EQ(page.find("{{"), std::string::npos);
    EXPECT_EQ(page.find("@id_"), std::string::npos);
    EXPECT_EQ(page.find(" id=\"\""), std::string::npos);
}

}  // namespace
}  // namespace korvanth
