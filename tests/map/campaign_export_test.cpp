// A campaign's columns in the CSV and fields in the JSON: after the listing's own, which
// stay as the export without a campaign writes them, with what the campaign says of each
// hex and the defaults for a hex it says nothing of.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "map/data_export.h"
#include "support/process_launcher.h"
#include "support/sample_campaign.h"
#include "support/temp_folder.h"

namespace korvanth {
namespace {

std::vector<std::string> csvLines(const std::string& csv) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < csv.size();) {
        const std::size_t end = csv.find("\r\n", at);
        lines.push_back(csv.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

TEST(CampaignExport, CsvCellsFollowTheListingsOwn) {
    const QuadrantMap map = testing::sampleCampaignMap();
    const Campaign campaign = testing::sampleCampaign();
    const std::map<std::pair<int, int>, std::string> cells{
        {{testing::vegaPlace.sector, testing::vegaPlace.hexNumber}, ",Vega,Ada,Shipyards,true,Ada; Bo"},
        {{testing::depotPlace.sector, testing::depotPlace.hexNumber}, ",,,Fuel only,false,"},
        {{testing::rigelPlace.sector, testing::rigelPlace.hexNumber}, ",Rigel,Bo,,false,Bo"},
    };
    for (const HexNumbering numbering : {HexNumbering::Rows, HexNumbering::Columns}) {
        std::string plain;
        std::string drawn;
        appendQuadrantCsv(plain, map, numbering);
        appendQuadrantCsv(drawn, map, numbering, &campaign);
        const std::vector<std::string> plainLines = csvLines(plain);
        const std::vector<std::string> lines = csvLines(drawn);
        ASSERT_EQ(lines.size(), plainLines.size());
        EXPECT_EQ(lines[0], plainLines[0] + ",name,owner,notes,notesPublic,explorers");
        for (std::size_t row = 1; row < lines.size(); ++row) {
            const std::pair<int, int> place{static_cast<int>((row - 1) / hexesPerSector) + 1,
                                            static_cast<int>((row - 1) % hexesPerSector) + 1};
            const auto found = cells.find(place);
            const std::string expected = found == cells.end() ? ",,,,false," : found->second;
            ASSERT_EQ(lines[row], plainLines[row] + expected) << place.first << ":" << place.second;
        }
    }
}

TEST(CampaignExport, JsonFieldsFollowTheListingsOwn) {
    const std::string python = testing::findOnPath("python3");
    if (python.empty()) GTEST_SKIP() << "python3 is not installed";
    const QuadrantMap map = testing::sampleCampaignMap();
    const Campaign campaign = testing::sampleCampaign();
    testing::TempFolder folder;
    std::string plain;
    std::string drawn;
    appendQuadrantJson(plain, map, HexNumbering::Rows);
    appendQuadrantJson(drawn, map, HexNumbering::Rows, &campaign);
    testing::writeWholeFile(folder.file("plain.json"), plain);
    testing::writeWholeFile(folder.file("drawn.json"), drawn);
    // Each hex with the campaign's fields taken out is the hex without them; the fields
    // come last, in their order.
    const std::string check =
        "import json,sys\n"
        "plain=json.load(open(sys.argv[1]))\n"
        "drawn=json.load(open(sys.argv[2]))\n"
        "keys=['name','owner','notes','notesPublic','explorers']\n"
        "found={}\n"
        "for ps,ds in zip(plain['sectors'],drawn['sectors']):\n"
        "    for ph,dh in zip(ps['hexes'],ds['hexes']):\n"
        "        assert list(dh)[-5:]==keys,list(dh)\n"
        "        fields=[dh.pop(k) for k in keys]\n"
        "        assert ph==dh,(ph,dh)\n"
        "        if fields!=['',None,'',False,[]]: found['%d:%d'%(ds['sector'],dh['hex'])]=fields\n"
        "        ps['hexes']=ds['hexes']=None\n"
        "assert plain==drawn\n"
        "print(json.dumps(found,sort_keys=True))\n";
    const testing::RunResult result =
        testing::runCommand({python, "-c", check, folder.file("plain.json"), folder.file("drawn.json")}, ".");
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    EXPECT_EQ(result.output,
              "{\"1:101\": [\"Vega\", \"Ada\", \"Shipyards\", true, [\"Ada\", \"Bo\"]], "
              "\"1:293\": [\"\", null, \"Fuel only\", false, []], "
              "\"2:2\": [\"Rigel\", \"Bo\", \"\", false, [\"Bo\"]]}\n");
}

}  // namespace
}  // namespace korvanth
