/*
 * Turns the JSON text of a campaign into a Campaign checked against the listing being converted,
 * or into one message that names the JSON path of the first fault. The readers share one Reading,
 * which holds the map, the hex numbering and the fault; each returns false once a refusal is
 * recorded, and its caller stops there. Their order matters: format, listing, players, hexes,
 * routes, because owners and explorers are looked up among the players already read. Text that
 * does not parse goes through a second, event-driven pass that finds where it breaks. A separate,
 * lenient entry point takes just the run number and falls back to 1.
 */
#include "campaign/campaign_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "campaign/player_view.h"
#include "common/digit_text.h"

namespace korvanth {

namespace {

// The document's own order of keys, so that the first wrong field a message names is
// the first the reader of the file comes to.
using Json = nlohmann::ordered_json;

constexpr std::string_view formatName = "korvanth-campaign";
// The text limits count bytes of UTF-8, as readText measures them, not characters: a name made of
// four-byte characters holds 16 of them.
constexpr std::size_t longestPlayerName = 64;
constexpr std::size_t longestText = 4096;
constexpr std::size_t longestNotes = 65536;
// Far above what the longest texts of a nine-sector campaign with a note in every hex take.
constexpr std::size_t largestFile = std::size_t{64} << 20;
// How much of a text typed in the file a message quotes.
constexpr std::size_t longestQuote = 64;
// Four bits to a digit, so 64 digits spell the 256 bits of a SHA-256.
constexpr std::size_t sha256Digits = 64;
// How many of each fingerprint's digits a refusal of the wrong listing shows.
constexpr std::size_t shownSha256Digits = 12;

// The fields of each object the file holds, so that a misspelt one is refused rather
// than silently ignored.
constexpr std::array campaignFields{"format", "formatVersion", "listing", "players", "hexes", "routes"};
// readListing demands each of these, and readPlayers each of playerFields, by looping over the
// array; a field added to either becomes both permitted and required, and the order here decides
// which missing one is named first.
constexpr std::array listingFields{"quadrant", "run", "sha256"};
constexpr std::array playerFields{"name", "colour"};
// None of these is required by a loop: readPlace insists on the sector and on hex or coordinate,
// and the rest may be left out, which keeps the defaults of HexNote.
constexpr std::array hexFields{"sector", "hex",   "coordinate",  "name",
                               "owner",  "notes", "notesPublic", "explorers"};
constexpr std::array routeFields{"from", "to", "label"};
// The same three keys that readPlace looks up. A hex carries them among its own fields, while a
// route's end is an object of its own that may hold nothing else.
constexpr std::array placeFields{"sector", "hex", "coordinate"};

// Where the reading stands: the first fault found ends it.
struct Reading {
    // A reference, so the map has to outlive the Reading built on it.
    const QuadrantMap& map;
    HexNumbering numbering;
    std::string fault;  // "JSON-PATH: why"

    // Returns false in all cases, so that a reader can record the fault and fail in one return
    // statement. A second call would overwrite the first fault, which is why callers must stop at
    // once. With path "players[0].name" and why "missing" the fault is "players[0].name: missing";
    // an empty path stands for the whole document and leaves the reason alone.
    bool refuse(const std::string& path, const std::string& why) {
        fault = path.empty() ? why : path + ": " + why;
        return false;
    }
};

// Decides whether a key can stand bare in a path. An empty key, or one with a dot, bracket or
// blank, would make the path ambiguous, so fieldPath quotes it instead.
bool plainKey(std::string_view key) {
    if (key.empty()) return false;
    for (const char c : key) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
}

// A text of the file as a message shows it: in JSON's quotes and escapes, so that no
// control character reaches the terminal, cut short at a character's start.
std::string quotedText(std::string_view text) {
    if (text.size() <= longestQuote) return Json(std::string(text)).dump();
    // The text is longer than the limit here, so text[end] exists. A byte of the form 10xxxxxx
    // continues a UTF-8 character; stepping back over such bytes keeps the cut from splitting one,
    // which dump would reject by throwing. If a three-byte character starts at byte 63, the cut
    // moves from 64 to 63.
    std::size_t end = longestQuote;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    std::string shown = Json(std::string(text.substr(0, end))).dump();
    // The last character of the dump is the closing quote, so the dots land inside the quotes.
    shown.insert(shown.size() - 1, "...");
    return shown;
}

// Key "name" under "hexes[2]" gives "hexes[2].name", and key "my name" gives hexes[2]["my name"].
// At the root the path is empty, and a plain key stands without a leading dot.
std::string fieldPath(const std::string& path, std::string_view key) {
    if (!plainKey(key)) return path + "[" + quotedText(key) + "]";
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

// Indexes count from 0, as in JSON paths: the first player is "players[0]".
std::string itemPath(const std::string& path, std::size_t index) {
    return path + "[" + wholeNumberText(index) + "]";
}

// What a value of the wrong type is called in a refusal.
std::string described(const Json& value) {
    // Objects and arrays are named by kind, since their dump could be as long as the file. Strings
    // go through quotedText and are cut; numbers, true, false and null are shown as JSON writes
    // them.
    if (value.is_object()) return "an object";
    if (value.is_array()) return "an array";
    if (value.is_string()) return quotedText(value.get_ref<const std::string&>());
    return value.dump();
}

// Returns the false that refuse gives, so readers can use it as their own result or after ||.
bool wrongType(Reading& reading, const std::string& path, std::string_view expected, const Json& value) {
    return reading.refuse(path, std::string(expected) + " is expected, not " + described(value));
}

// The fields of `object` are all among `known`.
template <std::size_t count>
bool knownFields(Reading& reading, const std::string& path, const Json& object,
                 const std::array<const char*, count>& known, std::string_view what) {
    // Walks the fields in the file's order and stops at the first unknown one. The comparison is
    // std::string against a C string, so it goes by content and case counts: "Name" is not "name".
    for (const auto& item : object.items()) {
        bool found = false;
        for (const char* name : known) found = found || item.key() == name;
        if (!found) return reading.refuse(fieldPath(path, item.key()), "not a field of " + std::string(what));
    }
    return true;
}

// Gives a pointer into the object, valid as long as the parsed document lives, or null when the
// key is absent. A key present with the value null is not absent: it yields a pointer, and the
// reader of that field refuses the type.
const Json* fieldOf(const Json& object, std::string_view key) {
    const auto found = object.find(std::string(key));
    return found == object.end() ? nullptr : &*found;
}

// The || records a refusal only when the type is wrong; a true result is what allows the caller to
// look up fields next.
bool readObject(Reading& reading, const std::string& path, const Json& value) {
    return value.is_object() || wrongType(reading, path, "an object", value);
}

bool readArray(Reading& reading, const std::string& path, const Json& value) {
    return value.is_array() || wrongType(reading, path, "an array", value);
}

// A whole number; one beyond 64 bits reads as the largest, which every range refuses.
bool readWhole(Reading& reading, const std::string& path, const Json& value, std::int64_t& number) {
    // The library stores a number with a fraction or an exponent as floating point, so 3.0 and 1e2
    // are refused here although their values are whole.
    if (!value.is_number_integer()) return wrongType(reading, path, "a whole number", value);
    // A non-negative number is parsed as unsigned and may exceed what std::int64_t holds.
    // Converting 18446744073709551615 directly would give -1, so it is capped at
    // 9223372036854775807 first. Callers quote the JSON value rather than the capped number, so
    // the message shows what was typed.
    if (value.is_number_unsigned()) {
        const std::uint64_t unsignedNumber = value.get<std::uint64_t>();
        constexpr auto largest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        number = static_cast<std::int64_t>(unsignedNumber > largest ? largest : unsignedNumber);
    } else {
        number = value.get<std::int64_t>();
    }
    return true;
}

bool readFlag(Reading& reading, const std::string& path, const Json& value, bool& flag) {
    if (!value.is_boolean()) return wrongType(reading, path, "true or false", value);
    flag = value.get<bool>();
    return true;
}

std::string codePointText(std::uint32_t codePoint) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string text = "U+";
    // Writes four hexadecimal digits from the highest down, so 0x1B becomes "U+001B". That is
    // enough for code points below U+10000; the controls passed in end at U+009F.
    for (int shift = 12; shift >= 0; shift -= 4) text += digits[(codePoint >> shift) & 0xF];
    return text;
}

// Outside the range of bytes, because 0 cannot mean "none": U+0000 can occur in a JSON string as
// an escape and has to be reported.
constexpr int noControl = -1;

// The first control character of a text, or noControl: C0 and C1 controls and DEL, but
// for line feed and tab where `lines` allows them. The parser has already refused any
// text that is not UTF-8.
int controlCharacter(std::string_view text, bool lines) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x20 || byte == 0x7F) {
            if (lines && (byte == '\n' || byte == '\t')) continue;
            return byte;
        }
        // U+0080 to U+009F are 0xC2 0x80 to 0xC2 0x9F.
        if (byte == 0xC2 && at + 1 < text.size()) {
            // For lead byte 0xC2 the second byte equals the code point: 0xC2 0x85 is U+0085, so it
            // can be returned as it is. 0xC2 0xA0, the no-break space, lies past the range and
            // passes.
            const auto next = static_cast<unsigned char>(text[at + 1]);
            if (next >= 0x80 && next <= 0x9F) return next;
        }
    }
    return noControl;
}

// A text of at most `longest` bytes without control characters (bar lines and tabs
// where `lines`).
bool readText(Reading& reading, const std::string& path, const Json& value, std::size_t longest, bool lines,
              std::string& text) {
    if (!value.is_string()) return wrongType(reading, path, "a string", value);
    const std::string& typed = value.get_ref<const std::string&>();
    // The length is checked before the scan for control characters, so an overlong text is refused
    // for its size whatever it holds.
    if (typed.size() > longest) {
        return reading.refuse(path, wholeNumberText(typed.size()) + " bytes is longer than the " +
                                        wholeNumberText(longest) + " this text may hold");
    }
    if (const int control = controlCharacter(typed, lines); control != noControl) {
        return reading.refuse(
            path, "holds the control character " + codePointText(static_cast<std::uint32_t>(control)));
    }
    // Assigned only once both checks have passed; on a refusal the caller's string keeps its
    // earlier value.
    text = typed;
    return true;
}

// "CCRR": column and row, two digits each, on the 32 by 32 map.
bool readCoordinate(std::string_view text, HexPosition& position) {
    // The exact length and the digit test come first, so the arithmetic below works on four digits
    // and cannot leave 0 to 99.
    if (text.size() != 4) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    // "0732" is column 7, row 32. "0033" fails twice, as column 0 and as row 33. The position is
    // written even when the range check then returns false, so it is to be used only after a true
    // result.
    position.column = (text[0] - '0') * 10 + (text[1] - '0');
    position.row = (text[2] - '0') * 10 + (text[3] - '0');
    return position.column >= 1 && position.column <= hexesPerSide && position.row >= 1 &&
           position.row <= hexesPerSide;
}

// A hex of the listing, by its sector and its number, its coordinate or both.
bool readPlace(Reading& reading, const std::string& path, const Json& object, HexPlace& place) {
    // The caller must have checked that `object` is an object and that its fields are known. The
    // result is always a hex number: a coordinate is converted under the numbering in use, so
    // later comparisons of places need not care how each was typed.
    const Json* sector = fieldOf(object, "sector");
    if (sector == nullptr) return reading.refuse(fieldPath(path, "sector"), "missing");
    std::int64_t sectorNumber = 0;
    if (!readWhole(reading, fieldPath(path, "sector"), *sector, sectorNumber)) return false;
    bool inListing = false;
    for (const MapSector& listed : reading.map.sectors)
        inListing = inListing || listed.sectorNumber == sectorNumber;
    if (!inListing) {
        return reading.refuse(fieldPath(path, "sector"), "the listing has no sector " + sector->dump());
    }
    // The narrowing to int comes after the match with a listed sector, so a capped or negative
    // number does not get here unless the listing holds it.
    place.sector = static_cast<int>(sectorNumber);
    const Json* hex = fieldOf(object, "hex");
    const Json* coordinate = fieldOf(object, "coordinate");
    if (hex == nullptr && coordinate == nullptr)
        return reading.refuse(path, "neither hex nor coordinate is given");
    int hexNumber = 0;
    if (hex != nullptr) {
        std::int64_t number = 0;
        if (!readWhole(reading, fieldPath(path, "hex"), *hex, number)) return false;
        // The range is checked on the 64-bit value; narrowing first could turn a huge number into
        // a valid one, as 4294967297 would become 1.
        if (number < 1 || number > hexesPerSector) {
            return reading.refuse(fieldPath(path, "hex"), hex->dump() + " is not a hex number from 1 to " +
                                                              wholeNumberText(hexesPerSector));
        }
        hexNumber = static_cast<int>(number);
    }
    if (coordinate != nullptr) {
        if (!coordinate->is_string())
            return wrongType(reading, fieldPath(path, "coordinate"), "a string", *coordinate);
        const std::string& typed = coordinate->get_ref<const std::string&>();
        HexPosition position;
        if (!readCoordinate(typed, position)) {
            return reading.refuse(
                fieldPath(path, "coordinate"),
                quotedText(typed) + " is not a coordinate CCRR of the map (column and row 01 to 32)");
        }
        // The same coordinate can be a different hex under another numbering. When both are given
        // they must agree, and the message names the numbering because a wrong choice of it is a
        // likely cause of the mismatch.
        const int atCoordinate = hexNumberAt(position, reading.numbering);
        if (hex != nullptr && atCoordinate != hexNumber) {
            return reading.refuse(fieldPath(path, "coordinate"),
                                  quotedText(typed) + " is hex " + wholeNumberText(atCoordinate) +
                                      " under --numbering " +
                                      std::string(nameOf(numberingNames, reading.numbering)) + ", not hex " +
                                      wholeNumberText(hexNumber));
        }
        hexNumber = atCoordinate;
    }
    place.hexNumber = hexNumber;
    return true;
}

// Checks the name of the format before its version, since a version number means nothing in a file
// of another kind.
bool readFormat(Reading& reading, const Json& root) {
    const Json* format = fieldOf(root, "format");
    if (format == nullptr) return reading.refuse("format", "missing");
    if (!format->is_string()) return wrongType(reading, "format", "a string", *format);
    if (format->get_ref<const std::string&>() != formatName) {
        return reading.refuse("format", described(*format) + " is not \"" + std::string(formatName) +
                                            "\": this is no campaign file");
    }
    const Json* version = fieldOf(root, "formatVersion");
    if (version == nullptr) return reading.refuse("formatVersion", "missing");
    std::int64_t number = 0;
    if (!readWhole(reading, "formatVersion", *version, number)) return false;
    // Higher and lower versions are both refused, in separate branches so that only a higher one
    // is put down to a newer program. A number capped by readWhole falls in this branch too.
    if (number > campaignFormatVersion) {
        return reading.refuse("formatVersion", version->dump() + " is not " +
                                                   wholeNumberText(campaignFormatVersion) +
                                                   ": the file was made by a newer korvanth-map");
    }
    if (number != campaignFormatVersion) {
        return reading.refuse("formatVersion",
                              version->dump() + " is not " + wholeNumberText(campaignFormatVersion));
    }
    return true;
}

// True for an empty text as well, so callers check the length themselves: 64 digits for a
// fingerprint, "#" and six for a colour.
bool lowerHex(std::string_view text) {
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string listingText(const ListingIdentity& listing) {
    return "quadrant " + listing.quadrant + ", run " + wholeNumberText(listing.run) + ", sha256 " +
           listing.sha256.substr(0, shownSha256Digits);
}

bool readListing(Reading& reading, const Json& root, const ListingIdentity& converted,
                 ListingIdentity& listing) {
    const Json* object = fieldOf(root, "listing");
    if (object == nullptr) return reading.refuse("listing", "missing");
    if (!readObject(reading, "listing", *object) ||
        !knownFields(reading, "listing", *object, listingFields, "the listing")) {
        return false;
    }
    // All three fields are known to be present after this loop, which is what makes the unchecked
    // dereferences of fieldOf below valid.
    for (const char* field : listingFields) {
        if (fieldOf(*object, field) == nullptr) return reading.refuse(fieldPath("listing", field), "missing");
    }
    const Json& quadrant = *fieldOf(*object, "quadrant");
    if (!quadrant.is_string()) return wrongType(reading, "listing.quadrant", "a string", quadrant);
    listing.quadrant = quadrant.get<std::string>();
    std::int64_t run = 0;
    if (!readWhole(reading, "listing.run", *fieldOf(*object, "run"), run)) return false;
    // The upper bound has to hold before the cast to int; a run of 2147483648 is refused, not
    // wrapped to a negative one.
    if (run < 1 || run > std::numeric_limits<int>::max()) {
        return reading.refuse("listing.run",
                              fieldOf(*object, "run")->dump() + " is not a run, counted from 1");
    }
    listing.run = static_cast<int>(run);
    const Json& sha256 = *fieldOf(*object, "sha256");
    if (!sha256.is_string()) return wrongType(reading, "listing.sha256", "a string", sha256);
    listing.sha256 = sha256.get<std::string>();
    // A player's map knows its listing by quadrant and run alone, and so does the campaign
    // a player's link carries: both name no fingerprint.
    const bool neitherFingerprinted = listing.sha256.empty() && converted.sha256.empty();
    // An empty fingerprint passes only when the converted listing has none either. If the file
    // alone lacks one, it is refused here for its form; if the listing alone lacks one, the file's
    // 64 digits pass here and are refused below as differing.
    if (!neitherFingerprinted && (listing.sha256.size() != sha256Digits || !lowerHex(listing.sha256))) {
        return reading.refuse("listing.sha256",
                              quotedText(listing.sha256) + " is not 64 lower-case hexadecimal digits");
    }
    // Picks the first difference in the order quadrant, run, fingerprint, so the path points at
    // the broadest mismatch while the message shows both identities whole.
    const char* differing = listing.quadrant != converted.quadrant ? "listing.quadrant"
                            : listing.run != converted.run         ? "listing.run"
                            : listing.sha256 != converted.sha256   ? "listing.sha256"
                                                                   : nullptr;
    if (differing == nullptr) return true;
    return reading.refuse(differing, "the campaign is of " + listingText(listing) + ", but the listing is " +
                                         listingText(converted));
}

bool readColour(Reading& reading, const std::string& path, const Json& value, std::string& colour) {
    if (!value.is_string()) return wrongType(reading, path, "a string", value);
    const std::string& typed = value.get_ref<const std::string&>();
    std::string lower = typed;
    for (char& c : lower) {
        // Folds A to F alone, so "#FF80C0" is stored as "#ff80c0" while "#GG80C0" keeps its G and
        // fails lowerHex. The refusal quotes the text as typed, not the folded one.
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    }
    // The length is tested first, so neither lower[0] nor substr(1) is reached with an empty text.
    if (lower.size() != 7 || lower[0] != '#' || !lowerHex(std::string_view(lower).substr(1))) {
        return reading.refuse(path, quotedText(typed) + " is not a colour #rrggbb");
    }
    colour = lower;
    return true;
}

bool readPlayers(Reading& reading, const Json& root, Campaign& campaign) {
    const Json* players = fieldOf(root, "players");
    // A campaign without players is valid, but then any owner or explorer it names is refused.
    if (players == nullptr) return true;
    if (!readArray(reading, "players", *players)) return false;
    for (std::size_t index = 0; index < players->size(); ++index) {
        const std::string path = itemPath("players", index);
        const Json& object = (*players)[index];
        if (!readObject(reading, path, object) ||
            !knownFields(reading, path, object, playerFields, "a player")) {
            return false;
        }
        CampaignPlayer player;
        for (const char* field : playerFields) {
            if (fieldOf(object, field) == nullptr) return reading.refuse(fieldPath(path, field), "missing");
        }
        const std::string namePath = fieldPath(path, "name");
        if (!readText(reading, namePath, *fieldOf(object, "name"), longestPlayerName, false, player.name))
            return false;
        if (player.name.empty()) return reading.refuse(namePath, "a player's name cannot be empty");
        // Names must be unique because hexes refer to players by name. The lookup runs before this
        // player is added, so it finds earlier ones and not the player itself.
        if (playerNamed(campaign, player.name) != noPlayer) {
            return reading.refuse(namePath, quotedText(player.name) + " is given twice");
        }
        if (!readColour(reading, fieldPath(path, "colour"), *fieldOf(object, "colour"), player.colour))
            return false;
        campaign.players.push_back(player);
    }
    return true;
}

// Turns a name into the player's number in the campaign. It relies on readPlayers having run; on
// an unknown name `player` is left as noPlayer and the reading ends.
bool readPlayerName(Reading& reading, const std::string& path, const Json& value, const Campaign& campaign,
                    int& player) {
    if (!value.is_string()) return wrongType(reading, path, "a string", value);
    player = playerNamed(campaign, value.get_ref<const std::string&>());
    if (player != noPlayer) return true;
    return reading.refuse(path, described(value) + " is not one of the players");
}

bool readExplorers(Reading& reading, const std::string& path, const Json& value, const Campaign& campaign,
                   std::vector<int>& explorers) {
    if (!readArray(reading, path, value)) return false;
    for (std::size_t index = 0; index < value.size(); ++index) {
        int player = noPlayer;
        if (!readPlayerName(reading, itemPath(path, index), value[index], campaign, player)) return false;
        // Compares the numbers already collected for this hex, so the second mention is the one
        // refused. An empty array is accepted and adds nobody.
        for (const int explorer : explorers) {
            if (explorer == player)
                return reading.refuse(itemPath(path, index), described(value[index]) + " is given twice");
        }
        explorers.push_back(player);
    }
    return true;
}

std::string placeText(HexPlace place) {
    return "sector " + wholeNumberText(place.sector) + ", hex " + wholeNumberText(place.hexNumber);
}

// Each hex is either appended or ends the reading, so campaign.hexes keeps the file's order and an
// entry's position there is also its index in the file's array.
bool readHexes(Reading& reading, const Json& root, Campaign& campaign) {
    const Json* hexes = fieldOf(root, "hexes");
    if (hexes == nullptr) return true;
    if (!readArray(reading, "hexes", *hexes)) return false;
    for (std::size_t index = 0; index < hexes->size(); ++index) {
        const std::string path = itemPath("hexes", index);
        const Json& object = (*hexes)[index];
        if (!readObject(reading, path, object) || !knownFields(reading, path, object, hexFields, "a hex"))
            return false;
        HexNote note;
        if (!readPlace(reading, path, object, note.place)) return false;
        for (std::size_t earlier = 0; earlier < campaign.hexes.size(); ++earlier) {
            // Places are compared after readPlace has resolved them, so a hex given once by number
            // and once by coordinate still counts as given twice. Because positions match the
            // file's, `earlier` names the first mention correctly.
            if (campaign.hexes[earlier].place == note.place) {
                return reading.refuse(
                    path, placeText(note.place) + " is given twice, first as " + itemPath("hexes", earlier));
            }
        }
        const Json* field = nullptr;
        // This pattern serves each optional field: an absent one stops at the null test and keeps
        // the note's default, while a present one must be read successfully or the whole reading
        // fails.
        if ((field = fieldOf(object, "name")) != nullptr &&
            !readText(reading, fieldPath(path, "name"), *field, longestText, false, note.name)) {
            return false;
        }
        if ((field = fieldOf(object, "owner")) != nullptr &&
            !readPlayerName(reading, fieldPath(path, "owner"), *field, campaign, note.owner)) {
            return false;
        }
        // The one text read with `lines` set to true: notes may hold line feeds and tabs, which
        // names and labels may not.
        if ((field = fieldOf(object, "notes")) != nullptr &&
            !readText(reading, fieldPath(path, "notes"), *field, longestNotes, true, note.notes)) {
            return false;
        }
        if ((field = fieldOf(object, "notesPublic")) != nullptr &&
            !readFlag(reading, fieldPath(path, "notesPublic"), *field, note.notesPublic)) {
            return false;
        }
        if ((field = fieldOf(object, "explorers")) != nullptr &&
            !readExplorers(reading, fieldPath(path, "explorers"), *field, campaign, note.explorers)) {
            return false;
        }
        campaign.hexes.push_back(note);
    }
    return true;
}

// Takes the pointer straight from fieldOf, so that a missing end is refused here, once for both
// ends. The three checks run in this order because the later two need an object.
bool readRouteEnd(Reading& reading, const std::string& path, const Json* value, HexPlace& place) {
    if (value == nullptr) return reading.refuse(path, "missing");
    return readObject(reading, path, *value) &&
           knownFields(reading, path, *value, placeFields, "a route's end") &&
           readPlace(reading, path, *value, place);
}

bool readRoutes(Reading& reading, const Json& root, Campaign& campaign) {
    const Json* routes = fieldOf(root, "routes");
    if (routes == nullptr) return true;
    if (!readArray(reading, "routes", *routes)) return false;
    for (std::size_t index = 0; index < routes->size(); ++index) {
        const std::string path = itemPath("routes", index);
        const Json& object = (*routes)[index];
        if (!readObject(reading, path, object) ||
            !knownFields(reading, path, object, routeFields, "a route")) {
            return false;
        }
        CampaignRoute route;
        if (!readRouteEnd(reading, fieldPath(path, "from"), fieldOf(object, "from"), route.from) ||
            !readRouteEnd(reading, fieldPath(path, "to"), fieldOf(object, "to"), route.to)) {
            return false;
        }
        // Compares resolved places, so an end typed as a number and one typed as a coordinate of
        // the same hex are caught. Repeated routes are not compared with each other: two between
        // the same hexes are both kept.
        if (route.from == route.to)
            return reading.refuse(fieldPath(path, "to"), "the route ends where it starts");
        const Json* label = fieldOf(object, "label");
        if (label != nullptr &&
            !readText(reading, fieldPath(path, "label"), *label, longestText, false, route.label)) {
            return false;
        }
        campaign.routes.push_back(route);
    }
    return true;
}

// Where the text stops being JSON, and the parser's reason, for the refusal.
struct ParseFault {
    std::size_t bytesRead = 0;
    std::string reason;

    // The event functions that return true tell the parser to go on, and the values are dropped;
    // this pass is run for parse_error alone.
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(Json::number_integer_t) { return true; }
    bool number_unsigned(Json::number_unsigned_t) { return true; }
    bool number_float(Json::number_float_t, const std::string&) { return true; }
    bool string(std::string&) { return true; }
    bool binary(Json::binary_t&) { return true; }
    bool start_object(std::size_t) { return true; }
    bool key(std::string&) { return true; }
    bool end_object() { return true; }
    bool start_array(std::size_t) { return true; }
    bool end_array() { return true; }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& failure) {
        bytesRead = position;
        // The library words it "[json.exception.parse_error.101] parse error at line 1,
        // column 4: syntax error ...; last read: 'tru'": its line and column are those
        // after the last byte read, past a line's end onto the next line.
        std::string_view said = failure.what();
        const std::size_t place = said.find("parse error at ");
        if (place != std::string_view::npos && said.find(": ", place) != std::string_view::npos)
            said.remove_prefix(said.find(": ", place) + 2);
        // What it last read is dropped when long: the line and column say where it is.
        constexpr std::string_view lastRead = "; last read: ";
        // The tail is dropped once more than 64 bytes follow "; last read: ", since the token may
        // be a string as long as the file.
        if (const std::size_t at = said.find(lastRead);
            at != std::string_view::npos && said.size() - at > lastRead.size() + longestQuote) {
            said = said.substr(0, at);
        }
        // Copies the characters: `said` is a view into the exception's own text, which need not
        // outlive this call.
        reason = said;
        // Tells the parser to stop.
        return false;
    }
};

// "not JSON: line 2, column 16: why", at the last byte the parser read, columns counted
// in bytes from 1.
std::string notJson(std::string_view text) {
    ParseFault fault;
    Json::sax_parse(text, &fault);
    // bytesRead is a count, so the last byte read is at index count - 1; the test for 0 keeps the
    // unsigned subtraction from wrapping. At the end of input the count can go past the text, and
    // min holds the index at its size.
    const std::size_t at = std::min(fault.bytesRead == 0 ? 0 : fault.bytesRead - 1, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t index = 0; index < at; ++index) {
        if (text[index] == '\n') {
            ++line;
            lineStart = index + 1;
        }
    }
    return "not JSON: line " + wholeNumberText(line) + ", column " + wholeNumberText(at - lineStart + 1) +
           ": " + fault.reason;
}

}  // namespace

CampaignRead readCampaign(std::string_view fileName, std::string_view text, const QuadrantMap& map,
                          HexNumbering numbering, const ListingIdentity& listing) {
    CampaignRead read;
    // Without exceptions a failed parse gives a discarded value, which is tested below; notJson
    // then parses the text again to learn the place and the reason.
    const Json root = Json::parse(text, nullptr, false);
    Reading reading{map, numbering, {}};
    if (root.is_discarded()) {
        reading.fault = notJson(text);
    } else if (readObject(reading, "", root) &&
               knownFields(reading, "", root, campaignFields, "a campaign") && readFormat(reading, root) &&
               readListing(reading, root, listing, read.campaign.listing) &&
               readPlayers(reading, root, read.campaign) && readHexes(reading, root, read.campaign) &&
               readRoutes(reading, root, read.campaign)) {
        read.ok = true;
        return read;
    }
    // Clears whatever was read before the fault, so a failed result never carries half a campaign.
    read.campaign = {};
    read.error = std::string(fileName) + ": " + reading.fault;
    return read;
}

// Looks up the run without checking the rest, so it also works on a campaign that readCampaign
// would refuse. Text that is not JSON, a missing or non-integer run and a run below 1 all give 1.
int campaignRun(std::string_view text) {
    const Json root = Json::parse(text, nullptr, false);
    if (!root.is_object()) return 1;
    const Json* listing = fieldOf(root, "listing");
    if (listing == nullptr || !listing->is_object()) return 1;
    const Json* run = fieldOf(*listing, "run");
    // readWhole needs a Reading for its refusal but consults neither map nor numbering, so an
    // empty map and an arbitrary numbering serve. The fault it may record is dropped.
    const QuadrantMap noMap;
    Reading reading{noMap, HexNumbering::Rows, {}};
    std::int64_t number = 0;
    if (run == nullptr || !readWhole(reading, "", *run, number) || number < 1) return 1;
    // Here a run too large for int becomes the largest int, where readListing refuses it.
    return number > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                    : static_cast<int>(number);
}

// The limit is for the caller to apply before reading, as readCampaign does not measure its text;
// campaignFileTooLarge words the refusal.
std::size_t largestCampaignFile() { return largestFile; }

std::string campaignFileTooLarge(std::string_view name) {
    // The shift undoes the one in the constant, so the message gives 64 and follows the limit if
    // it changes by whole MiB.
    return std::string(name) + ": larger than the " + wholeNumberText(largestFile >> 20) +
           " MiB a campaign file may hold";
}

}  // namespace korvanth
