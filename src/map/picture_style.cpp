#include "map/picture_style.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "common/terrain_table.h"
#include "map/markup_text.h"
#include "map/sector_layout.h"

namespace korvanth {

namespace {

const TerrainLook& lookOf(std::size_t index) { return terrainRow(static_cast<TerrainClass>(index)).look; }

constexpr std::string_view systemFill = "#fffbe6";
// A ring inside each system's hex, which no terrain symbol has: a system stays a system
// printed in grey, where a planet's dot alone would pass for a dot of dust.
constexpr std::string_view ringColour = "#8a6a00";
constexpr std::array<std::string_view, 3> planetFills{"#1c5fa8", "#2b8a3e", "#b8590c"};

// The style sheet writes each size in tenths: a size between them would be printed a
// little off the size that the hex's places were laid out for.
constexpr bool inWholeTenths(double size) {
    const double tenths = size * 10;
    const double nearest = static_cast<double>(static_cast<long long>(tenths + 0.5));
    return tenths - nearest < 1e-9 && nearest - tenths < 1e-9;
}
static_assert(inWholeTenths(labelSize) && inWholeTenths(valueSize) && inWholeTenths(edgeSize) &&
                  inWholeTenths(letterSize) && inWholeTenths(campaignTextSize) &&
                  inWholeTenths(playerKeySize) && inWholeTenths(legendTextSize),
              "every font size is a whole number of tenths");

// A rule of text in one of the sizes the glyphs are placed by.
void appendSizedRule(std::string& out, std::string_view selector, double size, std::string_view rest) {
    out += selector;
    out += "{font-size:";
    appendTenths(out, size);
    out += "px;";
    out += rest;
    out += '}';
}

// The overview's hexes are too small for the pale fills: the same hue, darker and stronger.
std::string overviewShade(std::string_view fill) {
    const auto channel = [&](std::size_t at) {
        return static_cast<double>(std::stoi(std::string(fill.substr(at, 2)), nullptr, 16)) / 255;
    };
    const double red = channel(1);
    const double green = channel(3);
    const double blue = channel(5);
    const double high = std::max({red, green, blue});
    const double low = std::min({red, green, blue});
    const double lightness = (high + low) / 2;
    if (high == low || lightness < 0.5) return std::string(fill);
    const double saturation = (high - low) / (2 - high - low);
    double hue = 0;
    if (high == red) {
        hue = std::fmod((green - blue) / (high - low) + 6, 6);
    } else if (high == green) {
        hue = (blue - red) / (high - low) + 2;
    } else {
        hue = (red - green) / (high - low) + 4;
    }
    const double darker = 0.5 + (lightness - 0.5) * 0.4;
    const double chroma = (1 - std::fabs(2 * darker - 1)) * saturation;
    const double second = chroma * (1 - std::fabs(std::fmod(hue, 2) - 1));
    const std::array<std::array<double, 3>, 6> sextants{{{chroma, second, 0},
                                                         {second, chroma, 0},
                                                         {0, chroma, second},
                                                         {0, second, chroma},
                                                         {second, 0, chroma},
                                                         {chroma, 0, second}}};
    const std::array<double, 3>& parts = sextants[static_cast<std::size_t>(hue) % 6];
    std::string shade = "#";
    for (const double part : parts) {
        const int value = static_cast<int>(std::lround((part + darker - chroma / 2) * 255));
        shade += "0123456789abcdef"[value / 16];
        shade += "0123456789abcdef"[value % 16];
    }
    return shade;
}

}  // namespace

void appendPictureStyles(std::string& out) {
    out +=
        "text{font-family:'DejaVu Sans','Bitstream Vera Sans',Verdana,sans-serif}"
        ".terrain{display:var(--terrain-layer,inline)}"
        ".systems{display:var(--system-layer,inline)}"
        ".labels{display:var(--label-layer,inline)}"
        ".hl,.v{display:var(--fine-print,inline)}"
        ".grid{fill:none;stroke:#8a8f98;stroke-width:.6}"
        ".grid.e{stroke-dasharray:";
    // The flat sides of a row of hexes are one dashed line: a dash the length of a side
    // for each hex, and a gap to the next hex along the row, two columns on.
    appendTenths(out, hexRadius);
    out += ' ';
    appendTenths(out, 2 * columnStep - hexRadius);
    out +=
        "}.sub{fill:none;stroke:#39404a;stroke-width:2.2;stroke-linejoin:round}"
        ".sys{fill:";
    out += systemFill;
    out += "}.ring{fill:none;stroke:";
    out += ringColour;
    out +=
        ";stroke-width:1.4}.rings{fill:none;stroke:none;marker-mid:url(#ring);marker-end:url(#ring)}"
        ".key{fill:none;stroke:#39404a;stroke-width:1}";
    for (std::size_t index = 0; index < terrainClassCount; ++index) {
        out += ".t";
        appendWholeNumber(out, static_cast<std::int64_t>(index));
        out += "{fill:";
        out += lookOf(index).fill;
        out += "}.k";
        appendWholeNumber(out, static_cast<std::int64_t>(index));
        out += "{fill:none;stroke:none;marker-mid:url(#mark-";
        appendWholeNumber(out, static_cast<std::int64_t>(index));
        out += ");marker-end:url(#mark-";
        appendWholeNumber(out, static_cast<std::int64_t>(index));
        out += ")}.o";
        appendWholeNumber(out, static_cast<std::int64_t>(index));
        out += "{fill:";
        out += index == 0 ? std::string(lookOf(index).fill) : overviewShade(lookOf(index).fill);
        out += '}';
    }
    for (std::size_t index = 0; index < planetFills.size(); ++index) {
        out += ".p";
        appendWholeNumber(out, static_cast<std::int64_t>(index + 1));
        out += "{stroke:";
        out += planetFills[index];
        out += '}';
    }
    // Planets and moons are dots: strokes of no length with round ends.
    out +=
        ".p1,.p2,.p3,.m,.odot{fill:none;stroke-linecap:round}"
        ".p1,.p2,.p3{stroke-width:6}"
        ".m{stroke:#333333;stroke-width:1.6}";
    appendSizedRule(out, ".hl", labelSize, "fill:#555555;text-anchor:middle");
    out += ".hl.w{fill:#eeeeee}";
    appendSizedRule(out, ".v", valueSize, "fill:#111111;text-anchor:middle");
    out += ".v.q{text-anchor:start}";
    appendSizedRule(out, ".edge", edgeSize, "fill:#444444;text-anchor:middle");
    out += ".edge.r{text-anchor:end}";
    appendSizedRule(out, ".sl", letterSize, "font-weight:bold;fill:#1d3a6e;text-anchor:middle");
    out +=
        ".h{font-size:22px;font-weight:bold;fill:#111111}"
        ".s{font-size:12px;fill:#333333}";
    appendSizedRule(out, ".l", legendTextSize, "fill:#222222");
    out +=
        ".ov{fill:none;stroke:#39404a;stroke-width:4;stroke-linejoin:round}"
        ".ov.sector{stroke-width:10}"
        ".odot{stroke:#1c5fa8;stroke-width:14}"
        ".oname{font-size:64px;font-weight:bold;fill:#1d3a6e;fill-opacity:.55;text-anchor:middle}"
        ".oempty{fill:#f4f4f4;stroke:#bbbbbb;stroke-width:6;stroke-dasharray:30 20}";
}

void appendMonoStyles(std::string& out) {
    for (std::size_t index = 1; index < terrainClassCount; ++index) {
        const std::string number = wholeNumberText(static_cast<std::int64_t>(index));
        if (!lookOf(index).monoPattern.empty()) {
            out += ".t" + number + ",.o" + number + "{fill:url(#fill-" + number + ")}";
        } else {
            out += ".t" + number + ",.o" + number + "{fill:#ffffff}";
        }
        if (!lookOf(index).symbol.empty()) {
            out += ".k" + number + "{marker-mid:url(#mono-mark-" + number + ");marker-end:url(#mono-mark-" +
                   number + ")}";
        }
    }
    out +=
        ".sys{fill:#ffffff}.ring{stroke:#000000}.p1,.p2,.p3,.m{stroke:#000000}.odot{stroke:#000000}"
        ".hl{fill:#333333}.hl.w{fill:#ffffff}.sl,.oname{fill:#000000}.key,.sub,.ov{stroke:#000000}"
        ".grid{stroke:#8c8c8c}";
}

void appendCampaignStyles(std::string& out) {
    // The words stand on a white halo, readable over the fills, the grid and the labels.
    constexpr std::string_view halo =
        "stroke:#ffffff;stroke-width:2;stroke-linejoin:round;paint-order:stroke";
    out +=
        ".campaign{display:var(--campaign-layer,inline)}"
        ".route{fill:none;stroke:#b0206a;stroke-width:1.6;stroke-linecap:round;stroke-dasharray:6 3}"
        ".owner{fill:none;stroke-width:1.4;stroke-linejoin:round}"
        ".oown{stroke-width:5}.oroute{stroke-width:6;stroke-dasharray:none}";
    appendSizedRule(out, ".hex-name", campaignTextSize,
                    std::string("font-weight:bold;fill:#1d2a4e;text-anchor:middle;") + std::string(halo));
    appendSizedRule(out, ".route-label", campaignTextSize,
                    std::string("fill:#7a1040;text-anchor:middle;") + std::string(halo));
    appendSizedRule(out, ".pk", playerKeySize, "fill:#222222");
}

void appendCampaignMonoStyles(std::string& out) {
    // None is solid: an outline lies against a system's ring, which is black too, and a
    // solid one would only make the ring look thicker.
    static constexpr std::array<std::string_view, ownerDashCount> dashes{"8 1.6", "5 2.5", "1.6 1.6",
                                                                         "7 2 1.6 2"};
    out += ".route,.owner{stroke:#000000}.hex-name,.route-label{fill:#000000}";
    for (std::size_t index = 0; index < dashes.size(); ++index) {
        out += ".owner.d";
        appendWholeNumber(out, static_cast<std::int64_t>(index));
        out += "{stroke-dasharray:";
        out += dashes[index];
        out += '}';
    }
}
// Grey, darker than any terrain's pale fill and far from empty space's white, under the
// hex labels, which stay readable on it: the grid is no secret.
void appendUnexploredStyle(std::string& out) { out += ".unexplored{fill:#cfd3d9}"; }

void appendUnexploredMonoStyle(std::string& out) { out += ".unexplored{fill:#d4d4d4}"; }

void appendMonoPatterns(std::string& out) {
    for (std::size_t index = 1; index < terrainClassCount; ++index) {
        const std::string_view pattern = lookOf(index).monoPattern;
        if (pattern.empty()) continue;
        out += "<pattern id=\"fill-";
        appendWholeNumber(out, static_cast<std::int64_t>(index));
        out +=
            "\" patternUnits=\"userSpaceOnUse\" width=\"8\" height=\"8\"><g color=\"#a0a0a0\" "
            "stroke=\"currentColor\" stroke-width=\".6\" fill=\"none\">";
        out += pattern;
        out += "</g></pattern>\n";
    }
}

}  // namespace korvanth
