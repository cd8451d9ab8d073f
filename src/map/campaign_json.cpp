#include "map/campaign_json.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "common/digit_text.h"
#include "map/markup_text.h"

namespace korvanth {

namespace {

void appendKey(std::string& out, std::string_view key) {
    appendJsonText(out, key, JsonPlace::Script);
    out += ':';
}

void appendText(std::string& out, std::string_view text) { appendJsonText(out, text, JsonPlace::Script); }

void appendPlace(std::string& out, HexPlace place) {
    out += '{';
    appendKey(out, "sector");
    appendWholeNumber(out, place.sector);
    out += ',';
    appendKey(out, "hex");
    appendWholeNumber(out, place.hexNumber);
    out += '}';
}

std::string_view playerName(const Campaign& campaign, int player) {
    return campaign.players[static_cast<std::size_t>(player)].name;
}

void appendNote(std::string& out, const Campaign& campaign, const HexNote& note) {
    out += '{';
    appendKey(out, "sector");
    appendWholeNumber(out, note.place.sector);
    out += ',';
    appendKey(out, "hex");
    appendWholeNumber(out, note.place.hexNumber);
    if (!note.name.empty()) {
        out += ',';
        appendKey(out, "name");
        appendText(out, note.name);
    }
    if (note.owner != noPlayer) {
        out += ',';
        appendKey(out, "owner");
        appendText(out, playerName(campaign, note.owner));
    }
    if (!note.notes.empty()) {
        out += ',';
        appendKey(out, "notes");
        appendText(out, note.notes);
    }
    if (note.notesPublic) {
        out += ',';
        appendKey(out, "notesPublic");
        out += "true";
    }
    if (!note.explorers.empty()) {
        out += ',';
        appendKey(out, "explorers");
        out += '[';
        for (std::size_t index = 0; index < note.explorers.size(); ++index) {
            if (index > 0) out += ',';
            appendText(out, playerName(campaign, note.explorers[index]));
        }
        out += ']';
    }
    out += '}';
}

}  // namespace

void appendCampaignJson(std::string& out, const Campaign& campaign) {
    out += '{';
    appendKey(out, "format");
    appendText(out, "korvanth-campaign");
    out += ',';
    appendKey(out, "formatVersion");
    appendWholeNumber(out, campaignFormatVersion);
    out += ',';
    appendKey(out, "listing");
    out += '{';
    appendKey(out, "quadrant");
    appendText(out, campaign.listing.quadrant);
    out += ',';
    appendKey(out, "run");
    appendWholeNumber(out, campaign.listing.run);
    out += ',';
    appendKey(out, "sha256");
    appendText(out, campaign.listing.sha256);
    out += "},";
    appendKey(out, "players");
    out += '[';
    for (const CampaignPlayer& player : campaign.players) {
        if (&player != &campaign.players.front()) out += ',';
        out += '{';
        appendKey(out, "name");
        appendText(out, player.name);
        out += ',';
        appendKey(out, "colour");
        appendText(out, player.colour);
        out += '}';
    }
    out += "],";
    appendKey(out, "hexes");
    out += '[';
    std::vector<const HexNote*> notes;
    notes.reserve(campaign.hexes.size());
    for (const HexNote& note : campaign.hexes) notes.push_back(&note);
    std::sort(notes.begin(), notes.end(), [](const HexNote* a, const HexNote* b) {
        return a->place.sector != b->place.sector ? a->place.sector < b->place.sector
                                                  : a->place.hexNumber < b->place.hexNumber;
    });
    for (std::size_t index = 0; index < notes.size(); ++index) {
        if (index > 0) out += ',';
        appendNote(out, campaign, *notes[index]);
    }
    out += "],";
    appendKey(out, "routes");
    out += '[';
    for (const CampaignRoute& route : campaign.routes) {
        if (&route != &campaign.routes.front()) out += ',';
        out += '{';
        appendKey(out, "from");
        appendPlace(out, route.from);
        out += ',';
        appendKey(out, "to");
        appendPlace(out, route.to);
        if (!route.label.empty()) {
            out += ',';
            appendKey(out, "label");
            appendText(out, route.label);
        }
        out += '}';
    }
    out += "]}";
}

}  // namespace korvanth
