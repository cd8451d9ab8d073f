// Text a campaign file may hold that a reader of the maps could take for markup, script
// or a formula: the pictures parse as XML with it as text, the index page's data parses
// back to it and holds no "<" of it, its list of players holds it as text, and the CSV and
// JSON read back to it, the CSV's cells made inert where a spreadsheet would compute them.
#include <gtest/gtest.h>

#include <string>

#include "map/data_export.h"
#include "map/html_writer.h"
#include "map/overview_writer.h"
#include "map/quadrant_drawing.h"
#include "map/svg_writer.h"
#include "support/process_launcher.h"
#include "support/sample_campaign.h"
#include "support/temp_folder.h"

namespace korvanth {
namespace {

// Reads every file the test wrote with the text in every place it may stand, and prints
// what it found wrong, nothing when all is well.
constexpr const char* readBack = R"(
import csv, html.parser, json, re, sys
from xml.dom import minidom
folder, text = sys.argv[1], sys.argv[2]
wrong = []
def inert(t):
    return "'" + t if t[:1] in ('=', '+', '-', '@', '\t', '\r') else t
def walk(node, found):
    for child in node.childNodes:
        if child.nodeType == child.ELEMENT_NODE:
            found['elements'].add(child.tagName)
            found['attributes'].update(child.attributes.keys())
            walk(child, found)
        elif child.nodeType in (child.TEXT_NODE, child.CDATA_SECTION_NODE):
            found['texts'].append(child.data)
for name in ('sector.svg', 'overview.svg'):
    found = {'elements': set(), 'attributes': set(), 'texts': []}
    walk(minidom.parse(folder + '/' + name), found)
    if found['elements'] & {'script', 'img', 'foreignObject', 'iframe'}:
        wrong.append(name + ': elements ' + repr(found['elements']))
    if [a for a in found['attributes'] if a.lower().startswith('on')]:
        wrong.append(name + ': attributes ' + repr(found['attributes']))
    if name == 'sector.svg':
        # The hex's name and the player in the key; the route's label with its length.
        if found['texts'].count(text) != 2 or text + ' \u00b7 6 hexes' not in found['texts']:
            wrong.append('sector.svg: texts ' + repr([t for t in found['texts'] if t.strip()][-8:]))
for name, player in (('index.html', None), ('player.html', text)):
    page = open(folder + '/' + name, encoding='utf-8').read()
    data = re.search(r'<script type="application/json" id="map-data">(.*?)</script>', page, re.S).group(1)
    if '<' in data:
        wrong.append(name + ': a "<" in the data')
    mapData = json.loads(data)
    campaign = mapData['campaign']
    hexes = [h for h in campaign['hexes'] if h.get('name') == text]
    if (campaign['players'][0]['name'] != text or len(hexes) != 1 or hexes[0]['notes'] != text
            or hexes[0]['owner'] != text or hexes[0]['explorers'] != [text]
            or campaign['routes'][0]['label'] != text or mapData['player'] != player):
        wrong.append(name + ': read back as ' + repr(campaign))
    class Players(html.parser.HTMLParser):
        def __init__(self):
            super().__init__(convert_charrefs=True)
            self.inside, self.texts, self.tags = False, [], set()
        def handle_starttag(self, tag, attrs):
            if ('id', 'players') in attrs: self.inside = True
            elif self.inside: self.tags.add(tag)
        def handle_endtag(self, tag):
            if tag == 'ul': self.inside = False
        def handle_data(self, data):
            if self.inside: self.texts.append(data)
    players = Players()
    players.feed(page)
    if players.texts != [text, 'Bo'] or players.tags - {'li', 'svg', 'path'}:
        wrong.append(name + ': players ' + repr(players.texts) + ' ' + repr(players.tags))
rows = list(csv.DictReader(open(folder + '/quadrant.csv', newline='', encoding='utf-8')))
row = rows[100]
if [row['name'], row['owner'], row['notes'], row['explorers']] != [inert(text)] * 4:
    wrong.append('quadrant.csv: ' + repr(row))
if rows[0]['quadrant'] != '1':
    wrong.append('quadrant.csv: the quadrant ' + rows[0]['quadrant'])
hexData = json.load(open(folder + '/quadrant.json', encoding='utf-8'))['sectors'][0]['hexes'][100]
if [hexData['name'], hexData['owner'], hexData['notes'], hexData['explorers']] != [text, text, text, [text]]:
    wrong.append('quadrant.json: ' + repr(hexData))
print('\n'.join(wrong), end='')
)";

TEST(CampaignHostileText, StaysTextInEveryFile) {
    const std::string python = testing::findOnPath("python3");
    if (python.empty()) GTEST_SKIP() << "python3 is not installed";
    const QuadrantMap map = testing::sampleCampaignMap();
    ASSERT_EQ(map.sectors.size(), 2U) << "the listing is read";
    const char* const texts[] = {
        "<script>alert(1)</script>",
        "\"><img src=x onerror=alert(1)>",
        "javascript:alert(1)",
        "]]>",
        "</script>",
        "<!--",
        "Tom's \"Bar\" & Grill &amp;",
        "=HYPERLINK(\"http://x\")",
        "+1",
        "-2",
        "@SUM(A1)",
        "\tTab first",
        "Line\xE2\x80\xA8separated",
    };
    for (const std::string text : texts) {
        SCOPED_TRACE(text);
        Campaign campaign = testing::sampleCampaign();
        campaign.players[0].name = text;
        for (HexNote& note : campaign.hexes) {
            if (note.place == testing::vegaPlace) {
                note.name = text;
                note.notes = text;
                note.explorers = {0};
            }
        }
        campaign.routes[0].label = text;
        DrawingOptions options;
        options.campaign = &campaign;
        const QuadrantDrawing drawing = drawQuadrant(map, options);
        testing::TempFolder folder;
        std::string out;
        appendSectorSvg(out, map, map.sectors[0], options, drawing.sectors[0], drawing.shared);
        testing::writeWholeFile(folder.file("sector.svg"), out);
        out.clear();
        appendOverviewSvg(out, map, drawing.overview, options.ink, &campaign);
        testing::writeWholeFile(folder.file("overview.svg"), out);
        testing::writeWholeFile(folder.file("index.html"),
                                indexHtml(map, options, drawing, {}, {campaign.listing, &campaign, ""}));
        testing::writeWholeFile(folder.file("player.html"),
                                indexHtml(map, options, drawing, {}, {campaign.listing, &campaign, text}));
        out.clear();
        appendQuadrantCsv(out, map, HexNumbering::Rows, &campaign);
        testing::writeWholeFile(folder.file("quadrant.csv"), out);
        out.clear();
        appendQuadrantJson(out, map, HexNumbering::Rows, &campaign);
        testing::writeWholeFile(folder.file("quadrant.json"), out);
        const testing::RunResult result =
            testing::runCommand({python, "-c", readBack, folder.path.string(), text}, ".");
        EXPECT_EQ(result.exitStatus, 0) << result.errors;
        EXPECT_EQ(result.output, "");
    }
}

}  // namespace
}  // namespace korvanth
