// The pictures of a sector: the 32 by 32 hex map as an SVG document of its own, and the
// same drawing in pieces for the index page, which shares what every sector has in common.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "map/campaign_model.h"
#include "map/map_model.h"
#include "map/picture_style.h"
#include "map/sector_layout.h"

namespace korvanth {

struct DrawingOptions {
    HexNumbering numbering = HexNumbering::Rows;
    HexLabels labels = HexLabels::Both;
    PictureInk ink = PictureInk::Colour;
    const Campaign* campaign = nullptr;  // drawn over the hexes; none: the listing alone
};

/// The symbols of the terrain classes, which every map and the legend refer to: in colour
/// "mark-1" to "mark-15", in black and white "mono-mark-1" to "mono-mark-15", drawn black.
void appendTerrainMarks(std::string& out, PictureInk ink);

/// The ring inside each system's hex, "ring", a marker that every map and the legend
/// refer to in either style.
void appendSystemRing(std::string& out);

/// The clip of each subsector, "clip-A" to "clip-P", for pages of one subsector.
void appendSubsectorClips(std::string& out);

inline constexpr int subsectorCount = subsectorsPerSide * subsectorsPerSide;

/// What every sector map of one numbering and labelling shares, drawn once for all of
/// them: the hex outlines and the labels of each subsector, empty space under the map,
/// and the frame (subsector letters and borders, the coordinates along the edges); and
/// what each sector's picture holds besides: the style sheet, the terrain symbols and
/// the legend.
struct SharedDrawing {
    std::array<std::string, subsectorCount> grids;
    std::array<std::string, subsectorCount> labels;
    std::string sea;
    std::string frame;
    std::string borders;     // the frame's subsector borders alone, for a subsector's page
    std::string styles;      // appendPictureStyles
    std::string monoStyles;  // appendMonoStyles, to follow the styles in black and white
    std::string ring;        // appendSystemRing
    std::string marks;       // appendTerrainMarks in colour
    std::string monoMarks;   // appendTerrainMarks in black and white, and appendMonoPatterns
    std::string legend;      // appendLegend
    std::string clips;       // appendSubsectorClips
};

/// The same pieces as texts to draw with: views of a SharedDrawing, or the texts built
/// into the program (builtInSharedTexts), which are the same.
struct SharedTexts {
    std::array<std::string_view, subsectorCount> grids;
    std::array<std::string_view, subsectorCount> labels;
    std::string_view sea;
    std::string_view frame;
    std::string_view borders;
    std::string_view styles;
    std::string_view monoStyles;
    std::string_view ring;
    std::string_view marks;
    std::string_view monoMarks;
    std::string_view legend;
    std::string_view clips;
};

/// Views of `drawing`'s pieces, which live as long as it does.
SharedTexts sharedTexts(const SharedDrawing& drawing);

/// What one sector draws of its own, subsector by subsector: the fills of its hexes, its
/// planets, and the labels drawn light on dark fills. All of them lie one after another in
/// one text, which is sized once for the sector.
enum class SectorPiece { Fills, Planets, LightLabels };
inline constexpr int sectorPieceKinds = 3;

struct SectorDrawing {
    std::string text;
    std::array<std::size_t, sectorPieceKinds * subsectorCount + 1> starts{};  // of each piece, then the end
    // The campaign over the sector, when one was drawn: its routes and owners' outlines,
    // and its words (the routes' labels and the hexes' names), which a page too small to
    // read them leaves out. The same words again by the subsector they stand in, a name in
    // its hex's and a route's label in the one of the hex under its middle: a subsector's
    // page draws its own words whole, past its outline, and no other's.
    bool campaignDrawn = false;
    std::string campaignMarks;
    std::string campaignWords;
    std::array<std::string, subsectorCount> subsectorCampaignWords;
};

/// One piece of a subsector (0 to 15) of `drawing`.
std::string_view sectorPiece(const SectorDrawing& drawing, SectorPiece kind, int subsector);

/// What every sector map of one numbering and labelling shares.
SharedDrawing drawShared(const DrawingOptions& options);

/// One sector's own pieces.
SectorDrawing drawSector(const MapSector& sector, const DrawingOptions& options);

/// One sector's map in the units of sector_layout.h, subsector by subsector so that a
/// page of one subsector needs only its own piece. With `shared` the map holds everything
/// itself; without, it refers to the shared pieces by the ids "sea", "grid-A", "labels-A"
/// and "frame". With `idPrefix`, each subsector's piece gets the id "PREFIX-A" to "PREFIX-P".
/// Without `labelled`, the hexes' labels are left out.
void appendSectorMap(std::string& out, const SectorDrawing& sector, const SharedTexts* shared,
                     std::string_view idPrefix, bool labelled = true);

/// The campaign of `sector` as its group, "campaign", in the map's units; with `worded`
/// its labels and names as well. Nothing when the drawing has no campaign.
void appendCampaignGroup(std::string& out, const SectorDrawing& sector, bool worded = true);

/// The words of the campaign that stand in subsector `subsector` as a group "campaign".
void appendSubsectorCampaignWords(std::string& out, const SectorDrawing& sector, int subsector);

/// The owners' outlines of the hexes of sector `sectorNumber`, a path for each owner with
/// the classes "owner", "dN" and `className`, in the sector map's units.
void appendOwnerOutlines(std::string& out, const Campaign& campaign, int sectorNumber, HexNumbering numbering,
                         std::string_view className = {});

/// A route's words: its label and its length, "Trade run · 6 hexes", "1 hex".
std::string routeText(const CampaignRoute& route, HexNumbering numbering);

/// Where a key of the players stands and how large it is: the heading's baseline, a row
/// below it for each player, a swatch of the player's outline and the name.
struct PlayerKeyPlace {
    double left = 0;
    double top = 0;
    double row = 0;
    double swatchRadius = 0;
    double textSize = 0;
    std::string_view textClass;
};

/// A sector picture's key, below the subsector key.
inline constexpr PlayerKeyPlace pictureKeyPlace{subsectorKeyLeft, playerKeyTop, playerKeyRow, 6,
                                                playerKeySize,    "pk"};

/// The key of the campaign's players at `place`; nothing when there are none.
void appendPlayerKey(std::string& out, const Campaign& campaign,
                     const PlayerKeyPlace& place = pictureKeyPlace);

/// The legend's entries: the sixteen terrain classes, then systems of one to three planets.
inline constexpr int legendEntryCount = static_cast<int>(terrainClassCount) + 3;

/// The entry a player's map gives after those: a hex that player has not explored.
inline constexpr int unexploredLegendEntry = legendEntryCount;

/// What a legend entry stands for: "Gravity Waves", "System of two planets", "Unexplored".
std::string legendEntryName(int entry);

/// The sample hex of a legend entry, centred on 0,0.
void appendLegendSample(std::string& out, int entry);

/// The legend: a sample of every terrain class and of each size of system, in a box of
/// pictureWidth by legendHeight.
void appendLegend(std::string& out);
inline constexpr double legendHeight = 252;

/// A printed page's key of the players, in that legend's words' size, right of its third
/// column; eight players fit.
inline constexpr PlayerKeyPlace printedKeyPlace{960, 20, 26, 8, legendTextSize, "l"};

/// What a player's map draws over that legend: its entry for unexplored hexes, in the room
/// after the last, so that the legend every other map shares stays as it is.
void appendPlayerLegend(std::string& out);

/// The extent of a sector's picture (appendSectorSvg), and the legend's place in it.
Box sectorPictureBox();
Box sectorLegendBox();

/// One subsector's piece of a sector map (0 to 15), with the shared pieces drawn in and
/// cut at its outline by the clips appendSubsectorClips writes.
void appendSubsectorMap(std::string& out, const SectorDrawing& sector, const SharedTexts& shared,
                        int subsector);

/// The whole picture as a document of its own: title, summary, map and legend.
void appendSectorSvg(std::string& out, const QuadrantMap& map, const MapSector& sector,
                     const DrawingOptions& options);

/// The same from pieces already drawn, which the index page uses as well.
void appendSectorSvg(std::string& out, const QuadrantMap& map, const MapSector& sector,
                     const DrawingOptions& options, const SectorDrawing& drawing, const SharedTexts& shared);

}  // namespace korvanth
