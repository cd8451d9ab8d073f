// Where the hexes of a sector picture stand, worked out by hand: flat-topped hexes 40 wide
// (centre to corner 20, centre to side 10 * sqrt(3)), in columns 30 apart, the map's top
// left corner at (50, 92), and every even column half a hex lower than the odd ones.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "map/sector_layout.h"

namespace korvanth {
namespace {

struct CentreCase {
    HexPosition position;
    double x;
    double y;
};

TEST(HexCentres, StandWhereTheGridPutsThem) {
    // x = 50 + 20 + 30 * (column - 1); y = 92 + 10 * sqrt(3) * (2 * (row - 1) + 1), plus
    // 10 * sqrt(3) more in an even column.
    const std::vector<CentreCase> cases{
        {{1, 1}, 70, 109.32050807568876},      // 92 + 1 * 17.3205...
        {{2, 1}, 100, 126.64101615137754},     // even: 92 + 2 * 17.3205...
        {{1, 32}, 70, 1183.1920087683925},     // 92 + 63 * 17.3205...
        {{2, 32}, 100, 1200.5125168440813},    // 92 + 64 * 17.3205...: the lowest hex
        {{31, 1}, 970, 109.32050807568876},    // the last odd column
        {{32, 1}, 1000, 126.64101615137754},   // the last column, an even one
        {{31, 32}, 970, 1183.1920087683925},   //
        {{32, 32}, 1000, 1200.5125168440813},  //
        {{5, 2}, 190, 143.96152422706632},     // "0502": odd, 92 + 3 * 17.3205...
        {{10, 9}, 340, 403.76914536239786},    // "1009": even, 92 + 18 * 17.3205...
    };
    for (const CentreCase& c : cases) {
        const Point centre = hexCentre(c.position);
        EXPECT_NEAR(centre.x, c.x, 1e-9) << "column " << c.position.column << " row " << c.position.row;
        EXPECT_NEAR(centre.y, c.y, 1e-9) << "column " << c.position.column << " row " << c.position.row;
    }
}

// The hexes of a lower column fit between those of its neighbours: each touches the two
// it stands between, side to side, one hex height (20 * sqrt(3)) from both.
TEST(HexCentres, AnEvenColumnsHexStandsBetweenTwoOfTheOddColumn) {
    const double height = 34.64101615137754;
    for (const int row : {1, 16, 31}) {
        const Point lower = hexCentre({2, row});
        for (const HexPosition neighbour :
             {HexPosition{1, row}, HexPosition{1, row + 1}, HexPosition{3, row}, HexPosition{3, row + 1}}) {
            const Point other = hexCentre(neighbour);
            EXPECT_NEAR(std::hypot(other.x - lower.x, other.y - lower.y), height, 1e-9)
                << "column " << neighbour.column << " row " << neighbour.row;
        }
        EXPECT_NEAR(lower.y, (hexCentre({1, row}).y + hexCentre({1, row + 1}).y) / 2, 1e-9);
    }
}

// The nearest hex to points all over the map and around it, each against every hex's
// centre looked at in turn.
TEST(HexCentres, NearestHexIsTheOneOfTheNearestCentre) {
    for (double x = mapLeft - 40; x <= mapLeft + mapWidth + 40; x += 3.7) {
        for (double y = mapTop - 40; y <= mapTop + mapHeight + 40; y += 3.3) {
            double least = -1;
            for (int column = 1; column <= hexesPerSide; ++column) {
                for (int row = 1; row <= hexesPerSide; ++row) {
                    const Point centre = hexCentre({column, row});
                    const double distance = std::hypot(centre.x - x, centre.y - y);
                    if (least < 0 || distance < least) least = distance;
                }
            }
            const HexPosition found = nearestHex({x, y});
            const Point centre = hexCentre(found);
            // Two centres may lie as near; either will do.
            ASSERT_NEAR(std::hypot(centre.x - x, centre.y - y), least, 1e-9) << x << ", " << y;
        }
    }
}

}  // namespace
}  // namespace korvanth
