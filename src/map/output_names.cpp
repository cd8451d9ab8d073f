#include "map/output_names.h"

#include "common/digit_text.h"
#include "layout/listing_layout.h"
#include "map/page_texts.h"

namespace korvanth {

// A sector's view is named as the page's script finds it, and its picture after it.
std::string sectorViewId(int sectorNumber) {
    return std::string(pageIds.sectorPrefix) + wholeNumberText(sectorNumber);
}

std::string sectorViewLink(int sectorNumber) {
    return std::string(indexHtmlName) + "#" + sectorViewId(sectorNumber);
}

std::string sectorSvgName(int sectorNumber) { return sectorViewId(sectorNumber) + ".svg"; }

std::string sectorPngName(int sectorNumber) { return sectorViewId(sectorNumber) + ".png"; }

std::string runFolderName(const QuadrantMap& map, int run) {
    return "quadrant-" + map.quadrantNumber.text + "-run-" + wholeNumberText(run);
}

std::vector<std::string> replaceablePictureNames() {
    std::vector<std::string> names;
    for (int sector = 1; sector <= maxSectors; ++sector) names.push_back(sectorSvgName(sector));
    names.emplace_back(overviewSvgName);
    for (int sector = 1; sector <= maxSectors; ++sector) names.push_back(sectorPngName(sector));
    names.emplace_back(overviewPngName);
    names.emplace_back(gridJsonName);
    return names;
}

}  // namespace korvanth
