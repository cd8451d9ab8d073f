// The shared pieces korvanth-map carries, made when it is built, are the very texts that
// drawShared draws, for every way a map can be numbered, labelled and inked.
#include <gtest/gtest.h>

#include <string>

#include "map/built_in_drawing.h"
#include "map/svg_writer.h"

namespace korvanth {
namespace {

TEST(BuiltInDrawing, EqualsTheDrawingForEveryOption) {
    for (const HexNumbering numbering : {HexNumbering::Rows, HexNumbering::Columns}) {
        for (const HexLabels labels : {HexLabels::Numbers, HexLabels::Coordinates, HexLabels::Both}) {
            for (const PictureInk ink : {PictureInk::Colour, PictureInk::Mono}) {
                const DrawingOptions options{numbering, labels, ink};
                SCOPED_TRACE("numbering " + std::to_string(static_cast<int>(numbering)) + ", labels " +
                             std::to_string(static_cast<int>(labels)) + ", ink " +
                             std::to_string(static_cast<int>(ink)));
                const SharedDrawing drawn = drawShared(options);
                const SharedTexts& built = builtInSharedTexts(options);
                for (std::size_t at = 0; at < drawn.grids.size(); ++at) {
                    EXPECT_EQ(built.grids[at], drawn.grids[at]) << "grid " << at;
                    EXPECT_EQ(built.labels[at], drawn.labels[at]) << "labels " << at;
                }
                EXPECT_EQ(built.sea, drawn.sea);
                EXPECT_EQ(built.frame, drawn.frame);
                EXPECT_EQ(built.borders, drawn.borders);
                EXPECT_EQ(built.styles, drawn.styles);
                EXPECT_EQ(built.monoStyles, drawn.monoStyles);
                EXPECT_EQ(built.ring, drawn.ring);
                EXPECT_EQ(built.marks, drawn.marks);
                EXPECT_EQ(built.monoMarks, drawn.monoMarks);
                EXPECT_EQ(built.legend, drawn.legend);
                EXPECT_EQ(built.clips, drawn.clips);
            }
        }
    }
}

}  // namespace
}  // namespace korvanth
