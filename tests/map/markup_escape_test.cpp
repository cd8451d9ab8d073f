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
        const char* script;  // the JSON text inside an HTML script element
    } cases[] = {
        {"Empty Space", "Empty Space", "\"Empty Space\"", "\"Empty Space\""},
        {"Nebulae & Gravity Wave", "Nebulae &amp; Gravity Wave", "\"Nebulae & Gravity Wave\"",
         "\"Nebulae \\u0026 Gravity Wave\""},
        {"<b>\"x\"</b>", "&lt;b&gt;&quot;x&quot;&lt;/b&gt;", "\"<b>\\\"x\\\"</b>\"",
         "\"\\u003cb\\u003e\\\"x\\\"\\u003c/b\\u003e\""},
        {"</script><!--", "&lt;/script&gt;&lt;!--", "\"</script><!--\"",
         "\"\\u003c/script\\u003e\\u003c!--\""},
        {"a\\b", "a\\b", "\"a\\\\b\"", "\"a\\\\b\""},
        {"line\nend\t\x01", "line\nend\t\x01", "\"line\\u000aend\\u0009\\u0001\"",
         "\"line\\u000aend\\u0009\\u0001\""},
        {"\x1f", "\x1f", "\"\\u001f\"", "\"\\u001f\""},
        {"\0"sv, "\0"sv, "\"\\u0000\"", "\"\\u0000\""},
        {"", "", "\"\"", "\"\""},
        {"Quadrent \xC2\xB7 7", "Quadrent \xC2\xB7 7", "\"Quadrent \xC2\xB7 7\"", "\"Quadrent \xC2\xB7 7\""},
        // The line and paragraph separators, and a character that shares their first two bytes.
        {"a\xE2\x80\xA8"
         "b\xE2\x80\xA9"
         "c\xE2\x80\xA6",
         "a\xE2\x80\xA8"
         "b\xE2\x80\xA9"
         "c\xE2\x80\xA6",
         "\"a\xE2\x80\xA8"
         "b\xE2\x80\xA9"
         "c\xE2\x80\xA6\"",
         "\"a\\u2028b\\u2029c\xE2\x80\xA6\""},
        // A separator cut short at the end stays as it is.
        {"x\xE2\x80", "x\xE2\x80", "\"x\xE2\x80\"", "\"x\xE2\x80\""},
    };
    for (const auto& test : cases) {
        std::string xml;
        appendEscaped(xml, test.text);
        EXPECT_EQ(xml, test.xml) << test.text;
        std::string json;
        appendJsonText(json, test.text);
        EXPECT_EQ(json, test.json) << test.text;
        std::string script;
        appendJsonText(script, test.text, JsonPlace::Script);
        EXPECT_EQ(script, test.script) << test.text;
    }
}

}  // namespace
}  // namespace korvanth
