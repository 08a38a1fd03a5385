// The comparison of two pictures of a push button whose captions two Qt
// versions lay out a row apart (tests/e2e/CleanSystemTest.cpp), on buttons
// drawn as the style draws Start with Qt 6.4 and 6.8: the face's gradient
// and the shading of its rounded corners, which reaches the caption area's
// last row at its first and last columns, read from the screen.

#include "e2e/support/MovedCaption.h"
#include "support/NamedCases.h"

#include <QImage>
#include <QRect>
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <sstream>
#include <string>

namespace
{

// The button's rows from its top, the area two pixels inside its frame.
constexpr int kWidth = 39, kHeight = 21;
const QRect kArea(2, 2, kWidth - 4, kHeight - 4);
constexpr std::array<int, kHeight> kRowLevel = {0xef, 0x70, 0xfc, 0xfa, 0xf9, 0xf7, 0xf6,
                                                0xf4, 0xf3, 0xf1, 0xf0, 0xee, 0xec, 0xeb,
                                                0xe9, 0xe8, 0xe6, 0xe5, 0xe3, 0xe5, 0x70};
constexpr int kFrameLevel = 0x70, kCornerLevel = 0xe5, kInk = 0x20;

// A caption's glyph: '#' ink, '+' ink blended half into the face of its row.
using Glyph = std::array<const char *, 5>;
constexpr Glyph kStartGlyph = {"+##+  #", "#     #", "+##+ ###", "   #  #", "+##+  #+"};
constexpr Glyph kOtherGlyph = {"#   # ", "##  # ", "# # # ", "#  ## ", "#   # "};

struct Drawing {
    int captionRow = -1; // the glyph's first row; -1 for no caption
    const Glyph *glyph = &kStartGlyph;
    int faceChangedRow = -1; // a row where one face pixel is three levels darker
};

QRgb Grey(int level)
{
    return qRgb(level, level, level);
}

QImage Button(const Drawing &drawing)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int row = 0; row < kHeight; ++row)
        for (int column = 0; column < kWidth; ++column) {
            const bool frame = column < 2 || column >= kWidth - 2;
            image.setPixel(column, row, Grey(frame ? kFrameLevel : kRowLevel[row]));
        }
    image.setPixel(kArea.left(), kArea.bottom(), Grey(kCornerLevel));
    image.setPixel(kArea.right(), kArea.bottom(), Grey(kCornerLevel));
    if (drawing.captionRow >= 0)
        for (int line = 0; line < int(drawing.glyph->size()); ++line) {
            const int row = drawing.captionRow + line;
            const std::string text = (*drawing.glyph)[line];
            for (int index = 0; index < int(text.size()); ++index) {
                const int column = 12 + index;
                if (text[index] == '#')
                    image.setPixel(column, row, Grey(kInk));
                else if (text[index] == '+')
                    image.setPixel(column, row, Grey((kRowLevel[row] + kInk) / 2));
            }
        }
    if (drawing.faceChangedRow >= 0)
        image.setPixel(30, drawing.faceChangedRow, Grey(kRowLevel[drawing.faceChangedRow] - 3));
    return image;
}

struct Case {
    std::string name;
    Drawing seen, other;
    int offset;
    bool moved;
};
using named_cases::PrintTo;

std::ostream &operator<<(std::ostream &out, const Drawing &drawing)
{
    return out << "{.captionRow = " << drawing.captionRow
               << ", .glyph = " << (drawing.glyph == &kStartGlyph ? "&kStartGlyph" : "&kOtherGlyph")
               << ", .faceChangedRow = " << drawing.faceChangedRow << "}";
}

std::string AsCode(const Case &c)
{
    std::ostringstream code;
    code << std::boolalpha << "{\"" << c.name << "\", " << c.seen << ", " << c.other << ", "
         << c.offset << ", " << c.moved << "}";
    return code.str();
}

const Case kCases[] = {
    // Qt 6.8's panel against Qt 6.4's, as on a Debian 12 machine checking
    // Debian 13's package, and the other way round.
    {"SeenOneRowLower", {.captionRow = 8}, {.captionRow = 7}, 1, true},
    {"SeenOneRowHigher", {.captionRow = 7}, {.captionRow = 8}, -1, true},
    {"SamePlace", {.captionRow = 8}, {.captionRow = 8}, 0, true},
    {"NotMoved", {.captionRow = 7}, {.captionRow = 7}, 1, false},
    {"MovedTheOtherWay", {.captionRow = 7}, {.captionRow = 8}, 1, false},
    {"NoCaption", {}, {.captionRow = 7}, 1, false},
    {"AnotherCaption", {.captionRow = 8, .glyph = &kOtherGlyph}, {.captionRow = 7}, 1, false},
    {"FaceChangedBesideTheCaption",
     {.captionRow = 8, .faceChangedRow = 10},
     {.captionRow = 7},
     1,
     false},
    {"FaceChangedOnTheLastRow",
     {.captionRow = 7, .faceChangedRow = 18},
     {.captionRow = 8},
     -1,
     false},
    // The seen caption's last row where the other's would come from below
    // the area, which is the frame.
    {"CaptionOnTheLastRowFromBelow", {.captionRow = 14}, {.captionRow = 15}, -1, false},
};

class MovedCaptionTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(MovedCaptionTest, TellsTheOtherCaptionMovedFromAnyOtherPicture)
{
    const Case &c = GetParam();
    const ::testing::AssertionResult result =
        CaptionMoved(Button(c.seen), Button(c.other), kArea, c.offset);
    EXPECT_EQ(bool(result), c.moved) << AsCode(c) << ": " << result.message();
}

INSTANTIATE_TEST_SUITE_P(Buttons, MovedCaptionTest, ::testing::ValuesIn(kCases), CaseName);

} // namespace
