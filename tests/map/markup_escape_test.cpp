// The texts the pictures, the page and the JSON carry: what each format reserves is
// escaped, everything else stands as it is.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "map/markup_text.h"

namespace korvanth {
namespace {

TEST(MarkupEscape, XmlAndJsonEscapeWhatTheyReserve) {
    using namespace std::string_view_literals;
    const struct {
        std::string_view text;
        std::string_view xml;
        const char* json;
    } cases[] = {
        {"Empty Space", "Empty Space", "\"Empty Space\""},
        {"Nebulae & Gravity Wave", "Nebulae &amp; Gravity Wave", "\"Nebulae & Gravity Wave\""},
        {"<b>\"x\"</b>", "&lt;b&gt;&quot;x&quot;&lt;/b&gt;", "\"<b>\\\"x\\\"</b>\""},
        {"a\\b", "a\\b", "\"a\\\\b\""},
        {"line\nend\t\x01", "line\nend\t\x01", "\"line\\u000aend\\u0009\\u0001\""},
        {"\x1f", "\x1f", "\"\\u001f\""},
        {"\0"sv, "\0"sv, "\"\\u0000\""},
        {"", "", "\"\""},
        {"Quadrent \xC2\xB7 7", "Quadrent \xC2\xB7 7", "\"Quadrent \xC2\xB7 7\""},
    };
    for (const auto& test : cases) {
        std::string xml;
        appendEscaped(xml, test.text);
        EXPECT_EQ(xml, test.xml) << test.text;
        std::string json;
        appendJsonText(json, test.text);
        EXPECT_EQ(json, test.json) << test.text;
    }
}

}  // namespace
}  // namespace korvanth
