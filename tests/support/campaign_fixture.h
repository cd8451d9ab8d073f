// The small listing the campaign tests are made against, and the table of refused
// campaigns (tests/campaign/bad_campaigns.json) that the browser tests read too: two
// sectors of quadrant 3, written by korvanth itself.
#pragma once

#include <string>

#include "support/process_launcher.h"
#include "support/temp_folder.h"

namespace korvanth::testing {

/// The text the table writes for the fixture listing's SHA-256.
inline const std::string fingerprintMark = "@sha256@";

inline std::string badCampaignsPath() { return KORVANTH_SOURCE_DIR "/tests/campaign/bad_campaigns.json"; }

struct CampaignFixture {
    TempFolder folder;
    std::string listing;  // the listing's bytes, in q.dat of the folder
    std::string sha256;   // as sha256sum prints it

    CampaignFixture() {
        runCommand({KORVANTH_BINARY, "--seed", "12:00:00", "--quadrant", "3", "--sectors", "2", "-q",
                    "--output", "q.dat"},
                   folder.path);
        listing = readWholeFile(folder.file("q.dat"));
        sha256 = runCommand({"sha256sum", "q.dat"}, folder.path).output.substr(0, 64);
    }

    /// `text` with every fingerprint mark replaced by the listing's SHA-256.
    std::string marked(std::string text) const {
        for (std::size_t at = text.find(fingerprintMark); at != std::string::npos;
             at = text.find(fingerprintMark, at)) {
            text.replace(at, fingerprintMark.size(), sha256);
        }
        return text;
    }
};

}  // namespace korvanth::testing
