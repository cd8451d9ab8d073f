// The index page's parts agree: every id its script and style sheet look for is an
// element of the page the program writes, and every map its views bar links to is one
// the script can show.
#include <gtest/gtest.h>

#include <regex>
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

// The first group of every match of `pattern` in `text`.
std::set<std::string> matches(std::string_view text, const std::string& pattern) {
    std::set<std::string> found;
    const std::regex expression(pattern);
    for (std::regex_iterator<std::string_view::const_iterator> at(text.begin(), text.end(), expression), end;
         at != end; ++at) {
        found.insert((*at)[1].str());
    }
    return found;
}

bool hasElement(const std::string& page, const std::string& id) {
    return page.find(" id=\"" + id + "\"") != std::string::npos;
}

TEST(IndexPage, EveryIdTheScriptAndStyleSheetNameIsInThePage) {
    const std::string page = twoSectorPage();
    std::set<std::string> ids =
        matches(viewerScript, R"re((?:getElementById|unpack|views\.get)\('([^']*)')re");
    for (const std::string& id : matches(viewerScript, R"re('#([^' ]*)[ '])re")) ids.insert(id);
    EXPECT_GE(ids.size(), 10u) << "the script's lookups are no longer the ones this test reads";
    std::set<std::string> styled = matches(viewerStyle, R"re(#([A-Za-z][\w-]*))re");
    for (const std::string& id : styled) {
        // Colours are no ids.
        if (!std::regex_match(id, std::regex("[0-9a-f]{3}|[0-9a-f]{6}"))) ids.insert(id);
    }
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
    const std::set<std::string> linked = matches(bar, R"re(href="#([^"]*)")re");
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
