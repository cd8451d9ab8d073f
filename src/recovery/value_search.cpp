#include "recovery/value_search.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "common/float_bits.h"
#include "common/run_state.h"
#include "control/settings_dialog.h"
#include "generation/random_source.h"
#include "generation/system_roller.h"
#include "layout/number_text.h"

namespace korvanth {

namespace {

// How a trial of lowest and highest values compares with the listing. Every planet value
// and the quadrant value grow with the lowest value and with the highest one, so for a
// given highest value the lowest values that give the listing are one range, found by
// where the trial stops being below the listing and starts being above it.
struct Comparison {
    bool below = false;
    bool above = false;
};

enum class Looking { ForBelow, ForAbove, ForBoth };

// A planet value as the listing's nine places show it, rounded half up to a whole number;
// from 2^24 on a float is whole already.
double shownWhole(float value) {
    const double exact = value;
    return exact < 16777216.0 ? std::floor(exact + 0.5) : exact;
}

bool settled(const Comparison& comparison, Looking looking) {
    switch (looking) {
        case Looking::ForBelow:
            return comparison.below;
        case Looking::ForAbove:
            return comparison.above;
        case Looking::ForBoth:
            return comparison.below || comparison.above;
    }
    return false;
}

struct Listed {
    const std::vector<SystemDraws>& systems;
    const ListedNumber& quadrantValue;
};

// The systems rolled again from their states with these values, as the quadrant run
// rolls them, their values summed as it sums them.
Comparison compare(const Listed& listed, float lowest, float highest, Looking looking) {
    Comparison comparison;
    RunState run;
    run.settings.lowestValue = lowest;
    run.settings.highestValue = highest;
    RandomSource source;
    for (const SystemDraws& system : listed.systems) {
        source.generatorState = system.state;
        const RolledSystem rolled = rollSystem(source, run);
        for (int planet = 0; planet < system.hex->planetCount; ++planet) {
            const std::size_t at = static_cast<std::size_t>(planet);
            const double shown = shownWhole(rolled.record.planets[at].planetValue);
            const double wanted = system.hex->planets[at].planetValue.value;
            comparison.below = comparison.below || shown < wanted;
            comparison.above = comparison.above || shown > wanted;
        }
        if (settled(comparison, looking)) return comparison;
    }
    const float total = run.tallies.quadrantValue;
    if (numberText(total) != listed.quadrantValue.text) {
        comparison.below = comparison.below || total < listed.quadrantValue.value;
        comparison.above = comparison.above || !(total < listed.quadrantValue.value);
    }
    return comparison;
}

constexpr float smallestAnswer = 1;  // a smaller reply takes the default
constexpr float largestAnswer = std::numeric_limits<float>::max();

// The least float of [low, high] for which `holds` holds, where it holds from some point
// on; nothing when it holds nowhere there. Positive floats are in the order of their bits.
template <typename Holds>
std::optional<float> firstHolding(float low, float high, Holds holds) {
    if (!holds(high)) return std::nullopt;
    std::uint32_t from = bitCast<std::uint32_t>(low);
    std::uint32_t to = bitCast<std::uint32_t>(high);
    while (from < to) {
        const std::uint32_t middle = from + (to - from) / 2;
        if (holds(bitCast<float>(middle))) {
            to = middle;
        } else {
            from = middle + 1;
        }
    }
    return bitCast<float>(from);
}

struct Simplest {
    float value = 0;
    int digits = 0;  // significant digits of its decimal text
};

// The power of ten of the leading digit of a positive number.
int leadingPower(double value) { return static_cast<int>(std::floor(std::log10(value))); }

// The number of [low, high] with the fewest significant digits, the least of them; the
// float low itself when none has nine or fewer.
Simplest simplestIn(float low, float high) {
    for (int digits = 1; digits <= 9; ++digits) {
        // The least such number is of low's own order, or the next power of ten.
        const double step = std::pow(10.0, leadingPower(low) - digits + 1);
        for (double multiple = std::ceil(low / step); multiple * step <= high * (1 + 1e-9); multiple += 1) {
            const float value = static_cast<float>(multiple * step);
            if (value >= low && value <= high) return {value, digits};
            if (value > high) break;
        }
    }
    return {low, 10};
}

// Which of the two values a span is sought for, the other held.
enum class Varying { Lowest, Highest };

// The values of the varying one that, with the other held, give neither values below the
// listing (from `first` on) nor above it (up to `last`); both, one range, where
// first <= last.
struct Span {
    std::optional<float> first;
    std::optional<float> last;
    bool holdsAny() const { return first && last && *first <= *last; }
};

Span spanOf(const Listed& listed, Varying varying, float held) {
    const auto trial = [&](float value, Looking looking) {
        return varying == Varying::Lowest ? compare(listed, value, held, looking)
                                          : compare(listed, held, value, looking);
    };
    Span span;
    span.first = firstHolding(smallestAnswer, largestAnswer,
                              [&](float value) { return !trial(value, Looking::ForBelow).below; });
    const std::optional<float> tooHigh = firstHolding(
        smallestAnswer, largestAnswer, [&](float value) { return trial(value, Looking::ForAbove).above; });
    if (!tooHigh) {
        span.last = largestAnswer;
    } else if (*tooHigh != smallestAnswer) {
        span.last = bitCast<float>(bitCast<std::uint32_t>(*tooHigh) - 1);
    }
    return span;
}

// The lowest value with the fewest digits that, with this highest value, gives the listing.
std::optional<Simplest> lowestFor(const Listed& listed, float highest) {
    const Span span = spanOf(listed, Varying::Lowest, highest);
    if (!span.holdsAny()) return std::nullopt;
    const Simplest simplest = simplestIn(*span.first, *span.last);
    const Comparison check = compare(listed, simplest.value, highest, Looking::ForBoth);
    if (check.below || check.above) return std::nullopt;
    return simplest;
}

// From a pair that gives the listing, the highest value with the fewest digits that does
// with its lowest value, and then the lowest value with the fewest digits for that one.
PlanetValueRange simplified(const Listed& listed, PlanetValueRange found) {
    const Span highs = spanOf(listed, Varying::Highest, found.lowest);
    if (!highs.holdsAny()) return found;
    const float highest = simplestIn(*highs.first, *highs.last).value;
    const std::optional<Simplest> lowest = lowestFor(listed, highest);
    if (lowest) return {lowest->value, highest};
    const Comparison check = compare(listed, found.lowest, highest, Looking::ForBoth);
    return check.below || check.above ? found : PlanetValueRange{found.lowest, highest};
}

// Where no number tried gives the listing: from a highest value, the least lowest value
// not below the listing, then the greatest highest value not above it with that lowest
// value, and so on down the edge of the pairs that give it, until one does.
std::optional<PlanetValueRange> descendFrom(const Listed& listed, float highest) {
    constexpr int mostRounds = 8;
    for (int round = 0; round < mostRounds; ++round) {
        const Span lows = spanOf(listed, Varying::Lowest, highest);
        if (lows.holdsAny()) return simplified(listed, {simplestIn(*lows.first, *lows.last).value, highest});
        // Below the listing whatever the lowest value: the highest must rise.
        const float lowest = lows.first ? *lows.first : largestAnswer;
        const Span highs = spanOf(listed, Varying::Highest, lowest);
        if (highs.holdsAny())
            return simplified(listed, {lowest, simplestIn(*highs.first, *highs.last).value});
        if (lows.first ? !highs.last : !highs.first) return std::nullopt;
        highest = lows.first ? *highs.last : *highs.first;
    }
    return std::nullopt;
}

// A planet-1 value draw, and the value the listing shows for it.
struct FirstPlanet {
    double draw = 0;
    double shown = 0;
};

// Each system's first draw, read through the system roll itself: with the lowest value 1
// and the highest 2^24 its first planet's value is the draw's state, give or take one.
std::vector<FirstPlanet> firstPlanets(const std::vector<SystemDraws>& systems) {
    constexpr float stateCount = 16777216.0f;
    std::vector<FirstPlanet> planets;
    planets.reserve(systems.size());
    RunState run;
    run.settings.lowestValue = 1;
    run.settings.highestValue = stateCount;
    RandomSource source;
    for (const SystemDraws& system : systems) {
        source.generatorState = system.state;
        const float value = rollSystem(source, run).record.planets[0].planetValue;
        planets.push_back({std::floor(value) / stateCount, system.hex->planets[0].planetValue.value});
    }
    return planets;
}

struct HighestRange {
    double low = 0;
    double high = 0;
};

// Where the highest value must lie. A first planet's value is floor(r * highest) plus
// a share of the lowest value, the same share for every planet that neither bound clamps:
// two of them far apart in r give the highest value to a unit or two, and every such
// planet narrows it further once that share is chosen. A first planet at the top is the
// highest value itself, rounded.
std::vector<HighestRange> highestCells(const std::vector<FirstPlanet>& planets) {
    std::vector<HighestRange> cells;
    if (planets.empty()) return cells;
    double least = planets.front().shown;
    double most = least;
    for (const FirstPlanet& planet : planets) {
        least = std::min(least, planet.shown);
        most = std::max(most, planet.shown);
    }
    std::vector<FirstPlanet> unclamped;
    for (const FirstPlanet& planet : planets) {
        if (planet.shown > least && planet.shown < most && planet.draw > 0) unclamped.push_back(planet);
    }
    const HighestRange topRange{most - 0.5, most + 0.5};
    if (unclamped.size() >= 2) {
        const auto [lowest, highest] = std::minmax_element(
            unclamped.begin(), unclamped.end(),
            [](const FirstPlanet& one, const FirstPlanet& other) { return one.draw < other.draw; });
        const double spread = highest->draw - lowest->draw;
        if (spread > 0.05) {
            // Sums beyond float's whole numbers are rounded: a unit becomes a few.
            const double unit = 1 + 2 * std::max(1.0, std::ldexp(1.0, std::ilogb(most) - 23));
            const double difference = highest->shown - lowest->shown;
            const double guess = difference / spread;
            const double drawError = guess * 4 * std::ldexp(1.0, -24) / spread;
            const HighestRange pairRange{(difference - unit) / spread - drawError,
                                         (difference + unit) / spread + drawError};
            if (most < std::ldexp(1.0, 22)) {
                const double firstShare = highest->shown - std::floor(highest->draw * pairRange.high);
                const double lastShare = highest->shown - std::floor(highest->draw * pairRange.low);
                for (double share = firstShare; share <= lastShare; share += 1) {
                    HighestRange cell = pairRange;
                    for (const FirstPlanet& planet : unclamped) {
                        const double floorValue = planet.shown - share;
                        cell.low = std::max(cell.low, floorValue / planet.draw);
                        cell.high = std::min(cell.high, (floorValue + 1) / planet.draw);
                    }
                    const double margin = 1e-6 * std::max(1.0, cell.high);
                    if (cell.low <= cell.high) cells.push_back({cell.low - margin, cell.high + margin});
                }
            }
            cells.push_back(topRange);
            cells.push_back(pairRange);
            return cells;
        }
    }
    cells.push_back(topRange);
    return cells;
}

// The numbers of a cell with this many significant digits, at most a few about its middle.
std::vector<float> numbersIn(const HighestRange& cell, int digits) {
    constexpr double mostPerCell = 11;
    std::vector<float> numbers;
    if (cell.high < smallestAnswer) return numbers;
    const double low = std::max(cell.low, static_cast<double>(smallestAnswer));
    const double step = std::pow(10.0, leadingPower(cell.high) - digits + 1);
    double first = std::ceil(low / step);
    double last = std::floor(cell.high / step);
    if (last - first + 1 > mostPerCell) {
        first = std::floor((first + last - mostPerCell) / 2) + 1;
        last = first + mostPerCell - 1;
    }
    for (double multiple = first; multiple <= last; multiple += 1) {
        numbers.push_back(static_cast<float>(multiple * step));
    }
    return numbers;
}

}  // namespace

bool givesListedValues(const std::vector<SystemDraws>& systems, const ListedNumber& quadrantValue,
                       PlanetValueRange values) {
    const Comparison comparison =
        compare(Listed{systems, quadrantValue}, values.lowest, values.highest, Looking::ForBoth);
    return !comparison.below && !comparison.above;
}

std::optional<PlanetValueRange> findPlanetValues(const std::vector<SystemDraws>& systems,
                                                 const ListedNumber& quadrantValue) {
    if (systems.empty()) {
        // No draw says anything of them: the dialog's defaults give the same listing.
        const float lowest = lowestValueOrDefault(0);
        return PlanetValueRange{lowest, highestValueOrDefault(0, lowest)};
    }
    const Listed listed{systems, quadrantValue};
    const std::vector<HighestRange> cells = highestCells(firstPlanets(systems));
    constexpr std::size_t mostTrials = 48;
    std::set<float> tried;
    for (int digits = 1; digits <= 9 && tried.size() < mostTrials; ++digits) {
        std::optional<PlanetValueRange> best;
        int bestDigits = 0;
        for (const HighestRange& cell : cells) {
            for (const float highest : numbersIn(cell, digits)) {
                if (tried.size() >= mostTrials || !tried.insert(highest).second) continue;
                const std::optional<Simplest> lowest = lowestFor(listed, highest);
                if (lowest && (!best || lowest->digits < bestDigits)) {
                    best = PlanetValueRange{lowest->value, highest};
                    bestDigits = lowest->digits;
                }
            }
        }
        if (best) return best;
    }
    for (const HighestRange& range : cells) {
        const double middle = (std::max(range.low, 1.0) + range.high) / 2;
        if (std::optional<PlanetValueRange> found = descendFrom(listed, static_cast<float>(middle)))
            return found;
    }
    // With a lowest value above every highest one, every planet is clamped to its share of
    // the highest value, and the largest lowest value shows it.
    return descendFrom(listed, spanOf(listed, Varying::Highest, largestAnswer).first.value_or(largestAnswer));
}

}  // namespace korvanth
