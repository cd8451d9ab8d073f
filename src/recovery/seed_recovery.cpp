#include "recovery/seed_recovery.h"

#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "common/digit_text.h"
#include "common/fatal_error.h"
#include "common/float_text.h"
#include "control/command_line.h"
#include "control/quadrant_run.h"
#include "control/reply_rules.h"
#include "control/scripted_run.h"
#include "generation/random_source.h"
#include "generation/system_roller.h"
#include "generation/terrain_roller.h"
#include "output/output_channel.h"
#include "platform/console.h"
#include "platform/devices.h"
#include "platform/memory_file.h"
#include "recovery/seed_time.h"
#include "recovery/value_search.h"

namespace korvanth {

namespace {

// Enough hexes to tell the seeded states apart: a wrong state seldom gets past the
// second, and each hex halves the chance of one that does at the least.
constexpr std::size_t probedHexes = 64;

// The print styles a listing may have been written in; the printer's pages have one.
constexpr std::array<std::string_view, 2> discStyles{"S", "P"};
constexpr std::array<std::string_view, 1> printerStyles{""};

// The draws of one hex from `source`, compared with the hex as listed. The draw sequence
// of a system does not depend on the planetary values, so any will do here.
bool drawsHex(RandomSource& source, const MapHex& hex, Destination destination) {
    const bool system = rollHexForSystem(source);
    if (system != (hex.kind == HexKind::System)) return false;
    if (!system) {
        QuadrantTallies tallies;
        return rollTerrain(source, destination, tallies) == hex.terrainClass;
    }
    RunState scratch;
    const RolledSystem rolled = rollSystem(source, scratch);
    const int planets = rolled.kind == SystemKind::Single ? 1 : rolled.kind == SystemKind::Binary ? 2 : 3;
    if (planets != hex.planetCount) return false;
    for (int planet = 0; planet < planets; ++planet) {
        const std::size_t at = static_cast<std::size_t>(planet);
        if (rolled.record.planets[at].moonCount != static_cast<float>(hex.planets[at].moonCount))
            return false;
    }
    return true;
}

std::vector<const MapHex*> hexesInOrder(const QuadrantMap& map) {
    std::vector<const MapHex*> hexes;
    hexes.reserve(map.sectors.size() * hexesPerSector);
    for (const MapSector& sector : map.sectors) {
        for (const MapHex& hex : sector.hexes) hexes.push_back(&hex);
    }
    return hexes;
}

// The states from which the listing's first hexes are drawn as listed.
std::vector<std::uint32_t> statesDrawingStart(const std::vector<const MapHex*>& hexes,
                                              Destination destination) {
    std::vector<std::uint32_t> states;
    const std::size_t probed = std::min(probedHexes, hexes.size());
    for (std::uint32_t mixed = 0; mixed < seededStateCount; ++mixed) {
        RandomSource source{seededState(mixed)};
        std::size_t index = 0;
        while (index < probed && drawsHex(source, *hexes[index], destination)) ++index;
        if (index == probed) states.push_back(seededState(mixed));
    }
    return states;
}

// Every hex drawn from `state` as listed, and the state each system starts from; false
// at the first hex that is not.
bool drawsEveryHex(const std::vector<const MapHex*>& hexes, Destination destination, std::uint32_t state,
                   std::vector<SystemDraws>& systems) {
    systems.clear();
    RandomSource source{state};
    for (const MapHex* hex : hexes) {
        if (hex->kind == HexKind::System) {
            // The system's draws start after the one that found it.
            RandomSource after = source;
            nextState(after);
            systems.push_back({after.generatorState, hex});
        }
        if (!drawsHex(source, *hex, destination)) return false;
    }
    return true;
}

// An answer as it is typed: a whole number in its digits, any other in the shortest text
// that reads back as it.
std::string answerText(float value) {
    if (value == std::floor(value) && std::fabs(value) < 1e15f) {
        return wholeNumberText(static_cast<std::int64_t>(value));
    }
    return shortestFloatText(value);
}

// No terminal, no pauses, and for a printer the memory file the listing is written to.
struct RegenerationDevices final : Devices {
    explicit RegenerationDevices(std::string path) : printerPath(std::move(path)) {}
    Key readKey() override { return {KeyKind::EndOfInput, 0}; }
    void beep() override {}
    void draw(const ScreenModel&) override {}
    void discardWaitingKeys() override {}
    bool pause(int) override { return false; }
    PrinterPlace printerPlace() override { return {PrinterPlace::Kind::Device, printerPath}; }
    std::string printerPath;
};

NumberOption numberOption(const std::string& typed) { return {typed, parseNumberReply(typed).value}; }

// The command line of the run, as korvanth would read it from repeatCommand's words.
CommandLine commandLineOf(const RecoveredRun& run) {
    CommandLine line;
    line.seed = run.seedTime;
    line.quadrant = numberOption(run.quadrant);
    line.printer = run.printer;
    line.sectors = numberOption(run.sectors);
    line.lowest = numberOption(run.lowest);
    line.highest = numberOption(run.highest);
    if (!run.style.empty()) line.style = run.style;
    line.scripted = true;
    return line;
}

bool sameListing(std::string_view listed, const std::string& written) {
    if (listed.find('\r') != std::string_view::npos) return listed == written;
    std::string withoutReturns;
    withoutReturns.reserve(written.size());
    for (const char character : written) {
        if (character != '\r') withoutReturns += character;
    }
    return listed == withoutReturns;
}

bool isUnreserved(char character) {
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
           (character >= '0' && character <= '9') ||
           std::string_view("-_.!~*'():").find(character) != std::string_view::npos;
}

// As the page's own addresses escape their fields: encodeURIComponent, the colon kept.
std::string escaped(std::string_view text) {
    constexpr std::string_view hexDigits = "0123456789ABCDEF";
    std::string out;
    for (const char character : text) {
        if (isUnreserved(character)) {
            out += character;
            continue;
        }
        const unsigned char code = static_cast<unsigned char>(character);
        out += '%';
        out += hexDigits[code >> 4];
        out += hexDigits[code & 0xF];
    }
    return out;
}

}  // namespace

std::optional<std::string> regenerateListing(const RecoveredRun& run) {
    const ScriptedAnswers answers = scriptedAnswers(commandLineOf(run));
    MemoryFile file;
    if (!openMemoryFile(file)) return std::nullopt;
    RegenerationDevices devices(file.path);
    RunState state;
    state.settings = answers.settings;
    RandomSource random;
    seedFromTimeOfDay(random, run.seedTime);
    OutputChannel channel{devices};
    Console console{devices};
    console.outFd = -1;  // the printer's standby lines have no screen to go to
    std::optional<std::string> written;
    try {
        openChannel(channel, answers.destination, file.path);
        runQuadrant(state, random, channel, console);
        written.emplace();
        if (!readMemoryFile(file, *written)) written.reset();
    } catch (const FatalFailure&) {
        closeChannelAfterFailure(channel);
    } catch (const Interruption&) {
        closeChannelAfterFailure(channel);
    }
    closeMemoryFile(file);
    return written;
}

SeedSearch recoverRun(std::string_view bytes, const QuadrantMap& map) {
    SeedSearch search;
    const std::vector<const MapHex*> hexes = hexesInOrder(map);
    std::vector<SystemDraws> systems;
    for (const std::uint32_t state : statesDrawingStart(hexes, map.destination)) {
        const std::optional<TimeOfDay> time = earliestTimeSeeding(state);
        if (!time || !drawsEveryHex(hexes, map.destination, state, systems)) continue;
        const std::optional<PlanetValueRange> values = findPlanetValues(systems, map.totals.quadrantValue);
        if (!values) {
            if (search.outcome == SeedSearch::Outcome::NoSeed) search.outcome = SeedSearch::Outcome::NoValues;
            continue;
        }
        RecoveredRun run;
        run.seedTime = *time;
        run.printer = map.destination == Destination::Printer;
        run.quadrant = map.quadrantNumber.text;
        run.sectors = wholeNumberText(static_cast<std::int64_t>(map.sectors.size()));
        run.lowest = answerText(values->lowest);
        run.highest = answerText(values->highest);
        // The pages' length is the print style's, which the listing shows only as where
        // its page breaks fall: each style is tried in turn.
        for (const std::string_view style : run.printer ? std::span<const std::string_view>(printerStyles)
                                                        : std::span<const std::string_view>(discStyles)) {
            run.style = style;
            const std::optional<std::string> written = regenerateListing(run);
            if (!written) {
                search.outcome = SeedSearch::Outcome::NotChecked;
            } else if (sameListing(bytes, *written)) {
                return {SeedSearch::Outcome::Found, run};
            }
        }
    }
    return search;
}

std::string seedSearchSummary(const SeedSearch& search) {
    switch (search.outcome) {
        case SeedSearch::Outcome::Found:
            return "made at seed " + timeOfDayText(search.run.seedTime);
        case SeedSearch::Outcome::NoSeed:
            break;
        case SeedSearch::Outcome::NoValues:
            return "no seed repeats it: its hexes are those of a program start, but no lowest and highest "
                   "values found give its planet values (one was changed, or they are too close to tell)";
        case SeedSearch::Outcome::NotChecked:
            return "no seed checked: the listing could not be written again to compare";
    }
    return "no seed repeats it: it is not the first quadrant after a program start, or it was changed";
}

std::string repeatCommand(const RecoveredRun& run) {
    std::string command = "korvanth --seed " + timeOfDayText(run.seedTime) + " --quadrant " + run.quadrant;
    if (run.printer) command += " --printer";
    command += " --sectors " + run.sectors + " --lowest " + run.lowest + " --highest " + run.highest;
    if (!run.style.empty() && run.style != "S") command += " --style " + run.style;
    return command;
}

std::string pageAddress(const RecoveredRun& run) {
    std::string address =
        "#seed=" + escaped(timeOfDayText(run.seedTime)) + "&quadrant=" + escaped(run.quadrant);
    if (run.printer) address += "&printer";
    address += "&sectors=" + escaped(run.sectors) + "&lowest=" + escaped(run.lowest) +
               "&highest=" + escaped(run.highest);
    if (!run.printer) address += "&style=" + escaped(run.style);
    return address;
}

}  // namespace korvanth
