// Scenes in a page's address: the fragment written for entries, to the
// letter; entries back exactly as written for any texts; every fragment that
// is no scene refused with a message that says what is wrong; the same
// limits as a file's; the scene found in a whole address and a link made of
// the page's address.

#include "app/SceneAddress.h"
#include "app/SceneFile.h"

#include "support/AnyEntries.h"
#include "support/NamedCases.h"
#include "support/SceneEntries.h"

#include <gtest/gtest.h>

#include <random>

namespace
{

// The stored entries' fragment, as the format is documented.
const QString kStoredFragment = "v=1&left=-300&right=300&bottom=-300&horizontal=20&vertical=30"
                                "&weights=100,100,100,100,100,100,100,100,100,100,100,100,100,"
                                "100,100,100";

// Of the characters that would end a member or the fragment, or change how a
// value is decoded: each is encoded, and so is every byte beyond ASCII.
const ParameterEntries kKnownScene =
    WithWeights({{0, 3, 0}, {2, 1, 500}},
                {.X1 = "-1e2 & #1", .X2 = "50%=\xc2\xbd", .Y1 = "+7,5", .Alpha = 1, .Beta = 89});
// Worked out by hand from the entries above: a space is %20, '&' %26, '#' %23, and the half sign,
// bytes C2 BD, %C2%BD. The weights run row by row, four to a row, so {0, 3, 0} puts 0 in fourth
// place and {2, 1, 500} puts 500 in tenth, at index 2 * 4 + 1 = 9.
const QString kKnownFragment = "v=1&left=-1e2%20%26%20%231&right=50%25%3D%C2%BD&bottom=%2B7%2C5"
                               "&horizontal=1&vertical=89"
                               "&weights=100,100,100,0,100,100,100,100,100,500,100,100,100,100,"
                               "100,100";

// The stored entries' fragment with the first `from` replaced by `to`.
QString StoredWith(const QString &from, const QString &to)
{
    // A copy, as QString::replace changes the string it is called on and the constant is shared by
    // all the cases.
    QString fragment = kStoredFragment;
    const qsizetype at = fragment.indexOf(from);
    // Without this a misspelt `from` would go unnoticed and the case would test something other
    // than what it says. The text looked for is printed, as it tells which case is at fault.
    EXPECT_NE(at, -1) << from.toStdString();
    return fragment.replace(at, from.size(), to);
}

// Default-made entries are the stored ones, so {} stands for them throughout these tests.
TEST(SceneFragmentTest, TheStoredEntriesAsDocumented)
{
    // Both sides are turned into std::string so that a failure prints them as readable text.
    EXPECT_EQ(SceneFragment({}).toStdString(), kStoredFragment.toStdString());
}

TEST(SceneFragmentTest, EveryByteButTheUnreservedCharactersIsEncoded)
{
    EXPECT_EQ(SceneFragment(kKnownScene).toStdString(), kKnownFragment.toStdString());
    // The other way round: letters, digits and the four marks - . _ ~ pass as they are. An empty
    // edge keeps its member, written "right=" with nothing after it, and the angles and weights
    // left out of the entries stay the stored ones.
    EXPECT_EQ(SceneFragment({.X1 = "AZaz09-._~", .X2 = "", .Y1 = "1e-5"}),
              StoredWith("left=-300&right=300&bottom=-300", "left=AZaz09-._~&right=&bottom=1e-5"));
}

// ---- Round trips

struct NamedScene {
    const char *name;
    ParameterEntries entries;
};

using named_cases::PrintTo;

// GoogleTest looks for a PrintTo in the namespace of the parameter's type; the using-declaration
// above makes one visible there for the structs of this file.
class SceneAddressRoundTripTest : public ::testing::TestWithParam<NamedScene>
{
};

TEST_P(SceneAddressRoundTripTest, ReadsBackAsWritten)
{
    const ParameterEntries &entries = GetParam().entries;
    // Shows first that the entries are ones a scene may hold, so that a failure further down is
    // due to the writing or the reading and not to a bad case.
    ASSERT_EQ(SceneProblem(entries), std::nullopt);
    const QString fragment = SceneFragment(entries);
    const SceneReading reading = ParseSceneFragment(fragment);
    // A refused fragment leaves `entries` without a value, which equals no ParameterEntries, so a
    // refusal fails here too and its message is printed.
    EXPECT_EQ(reading.entries, entries)
        << fragment.toStdString() << ": " << reading.error.toStdString();
}

// "%41%zz" must come back as typed: a reader that decoded twice, or a writer that left '%' alone,
// would turn %41 into A. "1+1" fails if '+' is read as a space, as forms do. The controls need a
// length given, since a plain literal would end at its first null byte. The 3 after the minus sign
// is written \x33 because a bare 3 would be taken into the hexadecimal escape before it. With
// sixteen different weights, swapped rows and columns show: [0][1] is 2 but [1][0] is 5.
INSTANTIATE_TEST_SUITE_P(
    Scenes, SceneAddressRoundTripTest,
    ::testing::Values(
        NamedScene{"Stored", {}}, NamedScene{"Known", kKnownScene},
        NamedScene{"WhatEndsAMember", {.X1 = "&", .X2 = "=", .Y1 = "a=b&c=d"}},
        NamedScene{"WhatEndsTheFragmentOrEncodes", {.X1 = "#", .X2 = "%", .Y1 = "%41%zz"}},
        NamedScene{"WhatAFormReadsOtherwise", {.X1 = "1+1", .X2 = "a b", .Y1 = " , ;/?:@"}},
        NamedScene{"Empty", {.X1 = "", .X2 = "", .Y1 = ""}},
        NamedScene{"Controls", {.X1 = std::string("\0\t\n", 3), .X2 = "\r\x7f", .Y1 = "\x1f"}},
        NamedScene{"Unicode",
                   {.X1 = "\xc3\xa9\xe2\x80\xa6",           // é…
                    .X2 = "\xf0\x9f\x99\x82\xef\xbb\xbf",   // 🙂, a byte order mark
                    .Y1 = "\xe2\x88\x92\x33\xef\xbf\xbd"}}, // −3, U+FFFD
        NamedScene{"Bounds", WithWeights({{0, 0, kWeightRange.min}, {3, 3, kWeightRange.max}},
                                         {.Alpha = kAngleRange.max, .Beta = kAngleRange.min})},
        NamedScene{"EveryWeightItsOwn", WithWeights({{0, 0, 1},
                                                     {0, 1, 2},
                                                     {0, 2, 3},
                                                     {0, 3, 4},
                                                     {1, 0, 5},
                                                     {1, 1, 6},
                                                     {1, 2, 7},
                                                     {1, 3, 8},
                                                     {2, 0, 9},
                                                     {2, 1, 10},
                                                     {2, 2, 11},
                                                     {2, 3, 12},
                                                     {3, 0, 13},
                                                     {3, 1, 14},
                                                     {3, 2, 15},
                                                     {3, 3, 16}})}),
    CaseName);

// A plain TEST can use the name of the parameterized suite, as the instances of that one are
// registered with the prefix "Scenes/".
TEST(SceneAddressRoundTripTest, AnyEntriesReadBackAsWritten)
{
    // The seed is fixed so that a failure comes back on the next run.
    std::mt19937 random(37);
    for (int n = 0; n < 2000; ++n) {
        const ParameterEntries entries = AnyEntries(random);
        ASSERT_EQ(SceneProblem(entries), std::nullopt) << EntriesCode(entries);
        const SceneReading reading = ParseSceneFragment(SceneFragment(entries));
        // ASSERT rather than EXPECT ends the test at the first entries that fail, instead of
        // reporting up to 2000 of them.
        ASSERT_EQ(reading.entries, entries) << reading.error.toStdString();
    }
}

// Edges as long as an edit holds, of the characters whose encoding is the
// longest for each code unit (three bytes, nine characters) and of ones of
// two code units.
TEST(SceneAddressRoundTripTest, TheLongestEdgesReadBackAsWritten)
{
    // The limit counts UTF-16 code units, not characters or bytes. The second edge therefore has
    // half as many characters, each a surrogate pair: 32767 / 2 gives 16383 of them, 32766 units.
    const ParameterEntries longest{
        .X1 = QString(kEditLengthLimit, QChar(u'\x2026')).toStdString(),
        .X2 = QString::fromStdU32String(std::u32string(kEditLengthLimit / 2, U'\U0001f642'))
                  .toStdString(),
        .Y1 = std::string(kEditLengthLimit, '&')};
    const QString fragment = SceneFragment(longest);
    // The edges take 32767 * 9 + 16383 * 12 + 32767 * 3 = 589800 characters, and the rest of the
    // fragment little more than a hundred, so the whole stays well under the 1048576 allowed here.
    EXPECT_LT(fragment.size(), 1 << 20);
    EXPECT_EQ(ParseSceneFragment(fragment).entries, longest)
        << ParseSceneFragment(fragment).error.toStdString();
}

// An address holds what a file holds, no more and no less: the same values
// at and beyond the limits are taken by both or by neither.
TEST(SceneAddressLimitsTest, AreTheFilesLimits)
{
    // Each row makes the same change to the stored scene in both forms. "[100" takes the bracket
    // along to reach the first weight. The value "-300" is that of two edges, so the last two rows
    // count on the file giving the left one first.
    const struct {
        QString fragmentFrom, fragmentTo;
        QByteArray fileFrom, fileTo;
        bool held;
    } cases[] = {
        {"horizontal=20", "horizontal=0", "\"horizontal\": 20", "\"horizontal\": 0", false},
        {"horizontal=20", "horizontal=1", "\"horizontal\": 20", "\"horizontal\": 1", true},
        {"vertical=30", "vertical=89", "\"vertical\": 30", "\"vertical\": 89", true},
        {"vertical=30", "vertical=90", "\"vertical\": 30", "\"vertical\": 90", false},
        {"weights=100", "weights=-1", "[100", "[-1", false},
        {"weights=100", "weights=0", "[100", "[0", true},
        {"weights=100", "weights=500", "[100", "[500", true},
        {"weights=100", "weights=501", "[100", "[501", false},
        {"left=-300", "left=" + QString(kEditLengthLimit, '7'), "\"-300\"",
         "\"" + QByteArray(kEditLengthLimit, '7') + "\"", true},
        {"left=-300", "left=" + QString(kEditLengthLimit + 1, '7'), "\"-300\"",
         "\"" + QByteArray(kEditLengthLimit + 1, '7') + "\"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fragmentTo.left(40).toStdString());
        // Made anew for each row, so that one row's change does not carry over to the next.
        QByteArray file = SceneText({});
        file.replace(file.indexOf(c.fileFrom), c.fileFrom.size(), c.fileTo);
        const SceneReading fromFile = ParseScene(file);
        const SceneReading fromAddress =
            ParseSceneFragment(StoredWith(c.fragmentFrom, c.fragmentTo));
        // Needed beside the comparison below, which would also hold if both readers were wrong in
        // the same way, for example by both refusing a weight of 500.
        EXPECT_EQ(fromAddress.entries.has_value(), c.held) << fromAddress.error.toStdString();
        EXPECT_EQ(fromAddress.entries, fromFile.entries) << fromFile.error.toStdString();
    }
}

// Other forms of the same values, as a browser may hand them on or a user
// type them, read as the writer's.
TEST(SceneAddressReadingTest, ReadsMembersInAnyOrderAndCharactersLeftUnencoded)
{
    // What the fragment below must give: -0 is the weight 0, 007 is 7, 020 is 20 and not the octal
    // 16, %33%30%30 is 300, and the '+' in the left edge stays a plus sign. The bottom edge has
    // its hexadecimal digits in small letters, and the version comes last, after all it applies
    // to.
    const ParameterEntries expected =
        WithWeights({{0, 0, 0}, {3, 3, 7}},
                    {.X1 = "\xc3\xa9 +", .X2 = "300", .Y1 = "a\xc2\xbd", .Alpha = 20, .Beta = 30});
    const QString fragment =
        "weights=-0,100,100,100,100,100,100,100,100,100,100,100,100,100,100,007"
        "&vertical=30&horizontal=020&bottom=a%c2%bd&right=%33%30%30"
        "&left=\u00e9 +&v=1";
    const SceneReading reading = ParseSceneFragment(fragment);
    EXPECT_EQ(reading.entries, expected) << reading.error.toStdString();
}

// ---- Fragments that are no scene

struct BadFragment {
    const char *name;
    QString fragment;
    // Compared whole, so a change of wording in the reader has to be made here as well.
    const char *error;
};

// One refused fragment for each instance, most of them the stored fragment with a single fault, so
// that the message can only be about that fault.
class BadSceneFragmentTest : public ::testing::TestWithParam<BadFragment>
{
};

TEST_P(BadSceneFragmentTest, IsRefusedWithWhatIsWrong)
{
    const SceneReading reading = ParseSceneFragment(GetParam().fragment);
    // A refusal must give no entries at all, not those read before the fault.
    EXPECT_EQ(reading.entries, std::nullopt);
    EXPECT_EQ(reading.error.toStdString(), GetParam().error);
}

// The same text for every unknown name, which is not quoted in it. Names are compared as written,
// neither decoded nor in another case, so "l%65ft" and "Left" get it too, as does the empty name
// after a trailing '&'.
const char kOtherMember[] = "the scene holds a member other than 'v', 'left', 'right', 'bottom', "
                            "'horizontal', 'vertical', 'weights'";
const char kBadPercent[] = "'left' holds a '%' that two hexadecimal digits do not follow";
// The whole list as it stands in the stored fragment, for cases that remove or replace all of it.
const QString kStoredWeights = "100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100";

// StoredWith changes the first match only, so taking out "100," leaves fifteen weights.
// "weights=100," before the remaining ",100" makes two commas in a row: still sixteen weights, the
// second empty, hence weights[0][1]. The fifth is weights[1][0]. The byte FF occurs nowhere in
// UTF-8, and ED A0 80 would be the surrogate U+D800, which UTF-8 does not allow. Numbers too large
// for 64 bits are still reported with their digits as given.
INSTANTIATE_TEST_SUITE_P(
    SceneAddress, BadSceneFragmentTest,
    ::testing::Values(
        BadFragment{"Empty", "", "'v' is missing"},
        BadFragment{"NoVersion", StoredWith("v=1&", ""), "'v' is missing"},
        BadFragment{"VersionTwice", StoredWith("v=1", "v=1&v=1"), "'v' is given twice"},
        BadFragment{"VersionWithoutValue", StoredWith("v=1", "v"), "'v' has no '=' and value"},
        BadFragment{"VersionNotANumber", StoredWith("v=1", "v=one"), "'v' is not a whole number"},
        BadFragment{"UnknownVersion", StoredWith("v=1", "v=2"),
                    "it is of version 2; this program reads version 1"},
        // Of another version, rather than what it lacks.
        BadFragment{"UnknownVersionAlone", "v=2&colour=red",
                    "it is of version 2; this program reads version 1"},
        BadFragment{"AnotherMember", kStoredFragment + "&colour=0", kOtherMember},
        BadFragment{"AnEmptyMember", kStoredFragment + "&", kOtherMember},
        BadFragment{"ANameEncoded", StoredWith("left", "l%65ft"), kOtherMember},
        BadFragment{"ANameInCapitals", StoredWith("left", "Left"), kOtherMember},
        BadFragment{"NoRightEdge", StoredWith("&right=300", ""), "'right' is missing"},
        BadFragment{"EdgeTwice", StoredWith("bottom=-300", "bottom=-300&bottom=-300"),
                    "'bottom' is given twice"},
        BadFragment{"EdgeWithoutValue", StoredWith("left=-300", "left"),
                    "'left' has no '=' and value"},
        BadFragment{"PercentAtTheEnd", StoredWith("left=-300", "left=-300%"), kBadPercent},
        BadFragment{"PercentAndOneDigit", StoredWith("left=-300", "left=%2"), kBadPercent},
        BadFragment{"PercentAndNoDigits", StoredWith("left=-300", "left=%zz00"), kBadPercent},
        BadFragment{"EdgeNotUtf8", StoredWith("left=-300", "left=%FF"), "'left' is not UTF-8 text"},
        BadFragment{"EdgeALoneSurrogate", StoredWith("right=300", "right=%ED%A0%80"),
                    "'right' is not UTF-8 text"},
        BadFragment{"EdgeTooLong",
                    StoredWith("left=-300", "left=" + QString(kEditLengthLimit + 1, '7')),
                    "'left' is 32768 characters long, more than the 32767 an edit holds"},
        BadFragment{"NoVerticalAngle", StoredWith("&vertical=30", ""), "'vertical' is missing"},
        BadFragment{"AngleEmpty", StoredWith("horizontal=20", "horizontal="),
                    "'horizontal' is empty, not a whole number"},
        BadFragment{"AngleAWord", StoredWith("horizontal=20", "horizontal=twenty"),
                    "'horizontal' is not a whole number"},
        BadFragment{"AngleAFraction", StoredWith("horizontal=20", "horizontal=20.5"),
                    "'horizontal' is not a whole number"},
        BadFragment{"AngleWithAPlus", StoredWith("horizontal=20", "horizontal=+20"),
                    "'horizontal' is not a whole number"},
        BadFragment{"AngleAMinusAlone", StoredWith("horizontal=20", "horizontal=-"),
                    "'horizontal' is not a whole number"},
        BadFragment{"AngleBelowItsRange", StoredWith("horizontal=20", "horizontal=0"),
                    "'horizontal' is 0, outside 1 to 89"},
        BadFragment{"AngleAboveItsRange", StoredWith("vertical=30", "vertical=90"),
                    "'vertical' is 90, outside 1 to 89"},
        // Taken as 32 bits, 2^32 + 30 would be 30.
        BadFragment{"AngleBeyond32Bits", StoredWith("vertical=30", "vertical=4294967326"),
                    "'vertical' is 4294967326, outside 1 to 89"},
        BadFragment{"AngleBeyond64Bits",
                    StoredWith("vertical=30", "vertical=-99999999999999999999"),
                    "'vertical' is -99999999999999999999, outside 1 to 89"},
        BadFragment{"NoWeights", StoredWith("&weights=" + kStoredWeights, ""),
                    "'weights' is missing"},
        BadFragment{"WeightsEmpty", StoredWith(kStoredWeights, ""),
                    "'weights' holds 0 weights, not 16"},
        BadFragment{"FifteenWeights", StoredWith("100,", ""), "'weights' holds 15 weights, not 16"},
        BadFragment{"SeventeenWeights", kStoredFragment + ",100",
                    "'weights' holds 17 weights, not 16"},
        BadFragment{"WeightEmpty", StoredWith("weights=100,100", "weights=100,"),
                    "'weights[0][1]' is empty, not a whole number"},
        BadFragment{"WeightAFraction",
                    StoredWith("weights=100,100,100,100,100", "weights=100,100,100,100,99.5"),
                    "'weights[1][0]' is not a whole number"},
        BadFragment{"WeightBelowItsRange", kStoredFragment.chopped(3) + "-1",
                    "'weights[3][3]' is -1, outside 0 to 500"},
        BadFragment{"WeightAboveItsRange",
                    StoredWith(kStoredWeights, "100,100,100,100,100,100,100,100,100,501,100,100,"
                                               "100,100,100,100"),
                    "'weights[2][1]' is 501, outside 0 to 500"}),
    CaseName);

// ---- The scene in a page's address, and the link to a scene

TEST(SceneAddressTest, AnAddressWithoutAFragmentHoldsNoScene)
{
    // An empty fragment in an address means that no scene was asked for, while ParseSceneFragment
    // refuses the same empty text for lack of 'v'. The last address has "v=1" in its query, which
    // does not count as a scene.
    for (const QString address :
         {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/#", "https://example.org/q/?v=1#"}) {
        SCOPED_TRACE(address.toStdString());
        EXPECT_EQ(ReadSceneAddress(address), std::nullopt);
    }
}

TEST(SceneAddressTest, TheSceneIsTheFragmentsAndItsErrorSaysWhereItIs)
{
    // The query's "v=2" would be refused as an unknown version if it were read, so this also shows
    // that only what follows the '#' matters.
    const std::optional<SceneReading> known =
        ReadSceneAddress("https://example.org/q/index.html?v=2#" + kKnownFragment);
    // Two levels of optional: the outer one is empty when the address has no scene, the inner
    // `entries` when it has one that cannot be read. The outer must be checked before it is
    // dereferenced.
    ASSERT_TRUE(known);
    EXPECT_EQ(known->entries, kKnownScene) << known->error.toStdString();
    const std::optional<SceneReading> bad =
        ReadSceneAddress("http://127.0.0.1:8080/#" + StoredWith("vertical=30", "vertical=90"));
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->entries, std::nullopt);
    // The reason is the one ParseSceneFragment gives, with words put before it that tell the user
    // where the bad scene was found.
    EXPECT_EQ(bad->error.toStdString(), "the scene in the page's address cannot be read: "
                                        "'vertical' is 90, outside 1 to 89");
}

TEST(SceneLinkTest, IsThePagesAddressWithTheSceneInPlaceOfItsFragment)
{
    // The old fragment begins at the first '#', so all of "#old#older" goes, and the query before
    // it is kept. A page without a fragment, or with an empty one, gets a single '#'.
    const struct {
        QString page, link;
    } cases[] = {
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/#" + kKnownFragment},
        {"http://127.0.0.1:8080/#", "http://127.0.0.1:8080/#" + kKnownFragment},
        {"https://example.org/q/index.html?a=1#" + kStoredFragment,
         "https://example.org/q/index.html?a=1#" + kKnownFragment},
        {"https://example.org/#old#older", "https://example.org/#" + kKnownFragment},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SceneLink(c.page, kKnownScene).toStdString(), c.link.toStdString());
        // The link must also lead back to the scene it was made from, when opened as a page's
        // address.
        EXPECT_EQ(ReadSceneAddress(c.link)->entries, kKnownScene);
    }
}

} // namespace
