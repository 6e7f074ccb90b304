#include "model/three_d_texts.h"
#include "support/three_d_survey.h"

#include <gtest/gtest.h>

namespace {

struct TArrayAndGridCase {
    const char* Name;
    TGridShape Shape;
    int ArrayType;
    const char* Expected;
};

TEST(ThreeDTexts, TheArrayAndTheGridItLiesOn) {
    const TArrayAndGridCase cases[] = {
        {"parallel",
         {4, 24, 2, TGridLayout::Parallel},
         atDipoleDipole,
         "3D Dipole dipole, 4 lines x 24, 2 m apart"},
        {"snake",
         {3, 32, 2.5f, TGridLayout::Snake},
         atWennerSchlumberger,
         "3D Wenner-Schlumberger, 3 lines x 32, 2.5 m apart, snake"},
    };
    for (const TArrayAndGridCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ArrayAndGridText(*MadeGrid(c.Shape, {}, c.ArrayType)), c.Expected);
    }
    // A line names its array alone; so does a record that only claims to be
    // a grid, its electrodes being those of a line.
    auto line = GridParameters({4, 24});
    line->GridLineX = line->GridLineY = 0;
    EXPECT_EQ(ArrayAndGridText(*line), "Dipole dipole");
    line->GridLineX = 4;
    EXPECT_EQ(ArrayAndGridText(*line), "3D Dipole dipole");
    line->ArrayType = atNone;
    EXPECT_EQ(ArrayAndGridText(*line), "Mixed");
}

} // namespace
