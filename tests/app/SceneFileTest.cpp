// Scene files: the text written for entries, entries back exactly as written
// for any texts, and every kind of file that is no scene file refused with a
// message that says what is wrong; a write whole or not at all.

#include "app/SceneFile.h"
#include "panel/ControlPanel.h"

#include "support/AnyEntries.h"
#include "support/FileNames.h"
#include "support/NamedCases.h"
#include "support/SceneEntries.h"
#include "support/UnwritablePlaces.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

namespace
{

// The stored entries' file, as the format is documented.
const QByteArray kStoredSceneText = R"({
  "format": "quillmere-scene",
  "version": 1,
  "window": {"left": "-300", "right": "300", "bottom": "-300"},
  "angles": {"horizontal": 20, "vertical": 30},
  "weights": [
    [100, 100, 100, 100],
    [100, 100, 100, 100],
    [100, 100, 100, 100],
    [100, 100, 100, 100]
  ]
}
)";

// The stored entries' file with the first `from` replaced by `to`.
QByteArray StoredWith(const QByteArray &from, const QByteArray &to)
{
    // A copy is altered, so kStoredSceneText stays whole for the cases that follow.
    QByteArray text = kStoredSceneText;
    // The search gives the first match alone, and the cases count on it: "-300" with its quotes
    // stands at both the left and the bottom edge, and replacing it changes the left one, so the
    // message expected there names 'window.left'. A case that means a later place has to give a
    // longer piece, such as the bottom edge with its member name.
    const qsizetype at = text.indexOf(from);
    // A piece that the stored text does not hold fails here and is printed, so after a change of
    // the format this tells which case has to follow it.
    EXPECT_NE(at, -1) << from.toStdString();
    return text.replace(at, from.size(), to);
}

// Hidden names are listed too, so comparing with the expected names also shows a temporary file
// that a write left behind.
QStringList Entries(const QTemporaryDir &folder)
{
    return QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
}

// Replaces what the file held; true if it opened and took all the bytes. The QFile closes as it
// goes out of scope, so a caller can read the file by name at once.
bool WriteBytes(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST(SceneTextTest, TheStoredEntriesAsDocumented)
{
    // Compared byte for byte: the spaces, the line breaks, the order of the members and the
    // newline at the end are all fixed here, not just the values.
    EXPECT_EQ(SceneText({}).toStdString(), kStoredSceneText.toStdString());
}

TEST(SceneTextTest, TextsAreEscapedOnlyWhereJsonNeedsIt)
{
    // X2 is given its length, 4, because its last byte is a zero, at which a plain literal would
    // end. Y1 holds characters of two, three and four bytes in UTF-8.
    const ParameterEntries entries{.X1 = "a\"b\\c",
                                   .X2 = std::string("\n\t\x01\0", 4),
                                   .Y1 = "\xc3\xa9\xe2\x80\xa6\xf0\x9f\x99\x82"};
    const QByteArray text = SceneText(entries);
    EXPECT_TRUE(text.contains(R"("left": "a\"b\\c", "right": "\n\t\u0001\u0000", "bottom": ")"
                              "\xc3\xa9\xe2\x80\xa6\xf0\x9f\x99\x82\"}"))
        << text.toStdString();
}

// A file holds what the panel's edits hold, the spin edits once they are
// left: a change of their limits shows here.
TEST(SceneFileLimitsTest, AreThePanelsLimits)
{
    const ControlPanel panel;
    // If an edit took more than kEditLengthLimit, the panel could hold a text that the writer
    // refuses; if it took less, a file could bring a text that the edit would cut.
    for (const QLineEdit *edge : {panel.EditX1, panel.EditX2, panel.EditY1})
        EXPECT_EQ(edge->maxLength(), kEditLengthLimit);
    // Both angles share one range, 1 to 89 in the messages further down, so the two edits must
    // agree with each other as well as with the file.
    for (const SpinEdit *angle : {panel.HorizontalAngleEdit, panel.VerticalAngleEdit}) {
        EXPECT_EQ(angle->MinValue(), kAngleRange.min);
        EXPECT_EQ(angle->MaxValue(), kAngleRange.max);
    }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            // The row and the column are printed side by side on a failure: 12 means row 1, column
            // 2.
            EXPECT_EQ(panel.WeightSpinEdit(i, j)->MinValue(), kWeightRange.min) << i << j;
            EXPECT_EQ(panel.WeightSpinEdit(i, j)->MaxValue(), kWeightRange.max) << i << j;
        }
}

// ---- Round trips

TEST(SceneRoundTripTest, AnyEntriesReadBackAsWritten)
{
    // The seed is fixed, so a failure comes back on the next run with the same entries.
    std::mt19937 random(31);
    for (int n = 0; n < 2000; ++n) {
        const ParameterEntries entries = AnyEntries(random);
        // Checked first, so that entries which no file can hold are told apart from a fault in
        // writing or reading. ASSERT stops at the first such entries and prints them as code.
        ASSERT_EQ(SceneProblem(entries), std::nullopt) << EntriesCode(entries);
        const SceneReading reading = ParseScene(SceneText(entries));
        // A refused text leaves the optional empty, which is unequal to any entries, so this one
        // comparison covers both a refusal and a wrong value.
        ASSERT_EQ(reading.entries, entries) << reading.error.toStdString();
    }
}

// The largest file: every edge as long as an edit holds, of a character
// written as an escape of six bytes. Then characters of four bytes in UTF-8
// and two code units in UTF-16, and every value at a bound.
TEST(SceneRoundTripTest, TheLimitsReadBackAsWritten)
{
    const std::string escaped = QString(kEditLengthLimit, QChar(u'\x01')).toStdString();
    // The limit counts UTF-16 code units, of which this character takes two. Half of 32767,
    // rounded down, is 16383 characters, so 32766 units, one below the limit, and 65532 bytes of
    // UTF-8.
    const std::string wide =
        QString::fromStdU32String(std::u32string(kEditLengthLimit / 2, U'\U0001f642'))
            .toStdString();
    const ParameterEntries largest{.X1 = escaped,
                                   .X2 = escaped,
                                   .Y1 = escaped,
                                   .Alpha = kAngleRange.min,
                                   .Beta = kAngleRange.max};
    // The first and the last weight are set, each at one end of the range, so a mistake in the
    // order of rows or columns would show as well. The bottom edge is an empty text, which must
    // come back as one and not as a missing member.
    const ParameterEntries bounds =
        WithWeights({{0, 0, kWeightRange.min}, {3, 3, kWeightRange.max}}, {.X2 = wide, .Y1 = ""});
    for (const ParameterEntries &entries : {largest, bounds}) {
        const QByteArray text = SceneText(entries);
        // 614400 bytes. The three escaped edges take 589806 of them, which leaves 24594 for
        // everything else. The bound lies well below the 1 MiB at which the reader refuses a file,
        // so what the writer accepts is not too large to be read again.
        EXPECT_LT(text.size(), 600 << 10);
        EXPECT_EQ(ParseScene(text).entries, entries) << ParseScene(text).error.toStdString();
    }
}

TEST(SceneRoundTripTest, AFileReadsBackAsWrittenAndReplacesTheOldOneWhole)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("scene.json");
    // The old file is filled with a letter that is no JSON, so any of it left before or after the
    // new text would make the reading fail.
    ASSERT_TRUE(WriteBytes(path, QByteArray(5000, 'x')));
    std::mt19937 random(33);
    const ParameterEntries entries = AnyEntries(random);
    ASSERT_EQ(WriteSceneFile(entries, path), std::nullopt);
    EXPECT_EQ(ReadSceneFile(path).entries, entries);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The reader takes other layouts of the same values, so reading back is not enough: the bytes
    // on disk are compared with the text itself.
    EXPECT_EQ(file.readAll(), SceneText(entries));
    // The folder must hold the one file and nothing that was used on the way to writing it.
    EXPECT_EQ(Entries(folder), QStringList{"scene.json"});
    // The page's download holds the same text, and its contents read back.
    EXPECT_EQ(SceneFileText(entries, path).text, SceneText(entries));
    EXPECT_EQ(ReadSceneContents(SceneText(entries), path).entries, entries);
}

// Other forms of the same values read as the writer's.
TEST(SceneReadingTest, ReadsAnyJsonLayoutOfTheValuesAndAByteOrderMark)
{
    const ParameterEntries expected = WithWeights({{1, 2, 0}}, {.Alpha = 2});
    const QByteArray text = R"( {"weights":[[100,100,100,100],[100,100,-0,1e2],)"
                            R"([100,100,100,100],[100,100,100,100]],)"
                            R"("angles":{"vertical":30,"horizontal":2.0},"version":1.0,)"
                            R"("window":{"bottom":"-300","right":"\u0033\u0030\u0030",)"
                            R"("left":"-300"},"format":"quillmere-scene"}
)";
    // With the byte order mark that some editors put at the start, too.
    for (const QByteArray &file : {text, "\xef\xbb\xbf" + text}) {
        const SceneReading reading = ParseScene(file);
        EXPECT_EQ(reading.entries, expected) << reading.error.toStdString();
    }
}

// ---- Texts that are no scene

struct BadText {
    // Gives the case its name in the test's output, so it has to be unique in the list and made of
    // letters and digits, as GoogleTest asks of such names.
    const char *name;
    // A byte array and not a C string, since a case may hold zero bytes or bytes that are no
    // UTF-8.
    QByteArray text;
    const char *error; // ending in " at offset " when Qt's offset follows
};

using named_cases::PrintTo;

// Both tests below run for each BadText in the list, so a new case is checked as a bare text, as a
// file and as contents handed over.
class BadSceneTextTest : public ::testing::TestWithParam<BadText>
{
};

TEST_P(BadSceneTextTest, IsRefusedWithWhatIsWrong)
{
    const SceneReading reading = ParseScene(GetParam().text);
    // The entries must be empty, not partly filled: a text with one bad value gives no scene at
    // all.
    EXPECT_EQ(reading.entries, std::nullopt);
    const std::string error = reading.error.toStdString();
    const std::string expected = GetParam().error;
    // Qt's parser says where it stopped by an offset of its own.
    if (expected.ends_with(" at offset ")) {
        EXPECT_EQ(error.substr(0, expected.size()), expected);
        // At least one digit has to follow, and nothing but digits: "at offset 12" passes, while
        // "at offset " and "at offset 12." fail. The number itself is left open, because it is the
        // parser's and not the format's.
        EXPECT_TRUE(error.size() > expected.size() &&
                    error.find_first_not_of("0123456789", expected.size()) == std::string::npos)
            << error;
    } else {
        EXPECT_EQ(error, expected);
    }
}

// The page reads the contents the browser hands it: the message is the one
// the same file gives.
TEST_P(BadSceneTextTest, ItsContentsGiveTheFilesMessage)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("scene.quillmere");
    ASSERT_TRUE(WriteBytes(path, GetParam().text));
    // The same path is given to both readers because the message names the file; with another name
    // the two messages would differ for that reason alone.
    const SceneReading reading = ReadSceneContents(GetParam().text, path);
    EXPECT_EQ(reading.entries, std::nullopt);
    EXPECT_EQ(reading.error.toStdString(), ReadSceneFile(path).error.toStdString());
}

// The length is given because there are zero bytes inside, at which a plain literal would end: 8
// bytes, then 4, then the 4 letters, 16 in all.
const QByteArray kPngStart("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

// Several inputs are chosen for a near miss. Truncated keeps 120 bytes, which end inside the name
// "angles", hence the unterminated string. Huge is good JSON followed by spaces, so its size alone
// is wrong. AngleBeyond32Bits is 2^32 + 1, which cut to 32 bits would be 1, an angle within the
// range. The pieces with "100]" and a line break but no comma match the last row alone, so those
// messages name weights[3].
INSTANTIATE_TEST_SUITE_P(
    SceneFile, BadSceneTextTest,
    ::testing::Values(
        BadText{"Empty", "", "it is empty"},
        BadText{"Binary", kPngStart, "it is not JSON: illegal value at offset "},
        BadText{"Truncated", kStoredSceneText.left(120),
                "it is not JSON: unterminated string at offset "},
        BadText{"TrailingGarbage", kStoredSceneText + "}",
                "it is not JSON: garbage at the end of the document at offset "},
        BadText{"Huge", kStoredSceneText + QByteArray(kSceneFileSizeLimit, ' '),
                "it is larger than 1 MiB"},
        BadText{"NotAnObject", "[1, 2]", "its JSON is a list, not an object"},
        BadText{"NoFormat", StoredWith("\"format\"", "\"form\""), "'format' is missing"},
        BadText{"OtherFormat", StoredWith("quillmere-scene", "quillmere-scenes"),
                "'format' is not 'quillmere-scene'"},
        BadText{"FormatNotAText", StoredWith("\"quillmere-scene\"", "1"),
                "'format' is not 'quillmere-scene'"},
        BadText{"NoVersion", StoredWith("\"version\"", "\"versions\""), "'version' is missing"},
        BadText{"VersionAsText", StoredWith("\"version\": 1", "\"version\": \"1\""),
                "'version' is a text, not a number"},
        BadText{"UnknownVersion", StoredWith("\"version\": 1", "\"version\": 2"),
                "it is of version 2; this program reads version 1"},
        BadText{"AnotherMember", StoredWith("\"version\": 1,", "\"version\": 1, \"colour\": 0,"),
                "the scene holds a member other than 'format', 'version', 'window', 'angles', "
                "'weights'"},
        BadText{"NoWindow", StoredWith("\"window\"", "\"windows\""), "'window' is missing"},
        BadText{"WindowAList",
                StoredWith("{\"left\": \"-300\", \"right\": \"300\", \"bottom\": "
                           "\"-300\"}",
                           "[\"-300\", \"300\", \"-300\"]"),
                "'window' is a list, not an object"},
        BadText{"NoLeftEdge", StoredWith("\"left\"", "\"Left\""), "'window.left' is missing"},
        BadText{"AnotherEdge",
                StoredWith("\"bottom\": \"-300\"", "\"bottom\": \"-300\", \"top\": "
                                                   "\"0\""),
                "'window' holds a member other than 'window.left', 'window.right', "
                "'window.bottom'"},
        BadText{"EdgeANumber", StoredWith("\"right\": \"300\"", "\"right\": 300"),
                "'window.right' is a number, not a text"},
        BadText{"EdgeNull", StoredWith("\"bottom\": \"-300\"", "\"bottom\": null"),
                "'window.bottom' is null, not a text"},
        BadText{"EdgeTooLong",
                StoredWith("\"left\": \"-300\"",
                           "\"left\": \"" + QByteArray(kEditLengthLimit + 1, '7') + "\""),
                "'window.left' is 32768 characters long, more than the 32767 an edit holds"},
        BadText{"EdgeALoneSurrogate", StoredWith("\"-300\"", "\"\\ud800\""),
                "'window.left' is not Unicode text"},
        BadText{"EdgeNotUtf8", StoredWith("\"-300\"", "\"\xff\""),
                "it is not JSON: invalid UTF8 string at offset "},
        BadText{"AnglesMissing", StoredWith("\"angles\"", "\"angle\""), "'angles' is missing"},
        BadText{"AngleMissing", StoredWith("\"vertical\"", "\"Vertical\""),
                "'angles.vertical' is missing"},
        BadText{"AngleAText", StoredWith("\"horizontal\": 20", "\"horizontal\": \"20\""),
                "'angles.horizontal' is a text, not a number"},
        BadText{"AngleTrue", StoredWith("\"vertical\": 30", "\"vertical\": true"),
                "'angles.vertical' is true or false, not a number"},
        BadText{"AngleAFraction", StoredWith("\"horizontal\": 20", "\"horizontal\": 20.5"),
                "'angles.horizontal' is 20.5, not a whole number"},
        BadText{"AngleBelowItsRange", StoredWith("\"horizontal\": 20", "\"horizontal\": 0"),
                "'angles.horizontal' is 0, outside 1 to 89"},
        BadText{"AngleAboveItsRange", StoredWith("\"vertical\": 30", "\"vertical\": 90"),
                "'angles.vertical' is 90, outside 1 to 89"},
        BadText{"AngleBeyond32Bits", StoredWith("\"vertical\": 30", "\"vertical\": 4294967297"),
                "'angles.vertical' is 4294967297, outside 1 to 89"},
        BadText{"AngleTooLargeForADouble", StoredWith("\"vertical\": 30", "\"vertical\": 1e400"),
                "it is not JSON: illegal number at offset "},
        BadText{"WeightsMissing", StoredWith("\"weights\"", "\"weight\""), "'weights' is missing"},
        BadText{"WeightsAnObject",
                StoredWith("[\n    [100, 100, 100, 100],\n    [100, 100, 100, 100],\n    "
                           "[100, 100, 100, 100],\n    [100, 100, 100, 100]\n  ]",
                           "{}"),
                "'weights' is an object, not a list of 4 rows"},
        BadText{"ThreeRows", StoredWith("    [100, 100, 100, 100],\n", ""),
                "'weights' holds 3 rows, not 4"},
        BadText{"FiveWeightsInARow",
                StoredWith("[100, 100, 100, 100],", "[100, 100, 100, 100, 1],"),
                "'weights[0]' holds 5 weights, not 4"},
        BadText{"ARowNotAList", StoredWith("[100, 100, 100, 100],", "100,"),
                "'weights[0]' is a number, not a list of 4 weights"},
        BadText{"WeightAText", StoredWith("100]\n  ]", "\"100\"]\n  ]"),
                "'weights[3][3]' is a text, not a number"},
        BadText{"WeightAFraction", StoredWith("[100, 100", "[100, 99.99"),
                "'weights[0][1]' is 99.99, not a whole number"},
        BadText{"WeightBelowItsRange", StoredWith("100]\n  ]", "-1]\n  ]"),
                "'weights[3][3]' is -1, outside 0 to 500"},
        BadText{"WeightAboveItsRange",
                StoredWith("[100, 100, 100, 100]\n", "[100, 600, 100, 100]\n"),
                "'weights[3][1]' is 600, outside 0 to 500"}),
    CaseName);

// ---- Files that are no scene file

TEST(SceneFileReadingTest, TheMessageNamesTheFileAndSaysWhatIsWrong)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("scene.json");
    const QString missing = folder.filePath("none.json");
    ASSERT_TRUE(WriteBytes(path, StoredWith("\"vertical\": 30", "\"vertical\": 90")));
    // The messages have two forms: "is not a scene file" for a file that was read but holds
    // something else, and "cannot read" for one whose contents were not reached.
    EXPECT_EQ(ReadSceneFile(path).error,
              ShownName(path) + " is not a scene file: 'angles.vertical' is 90, outside 1 to 89");
    // A folder gets a reason of its own, not the system's.
    EXPECT_EQ(ReadSceneFile(folder.path()).error,
              "cannot read " + ShownName(folder.path()) + ": it is a folder");
    // The system's reason differs between platforms, so the expected one comes from OpenFailure
    // for the same path and is not spelled out.
    EXPECT_EQ(ReadSceneFile(missing).error,
              "cannot read " + ShownName(missing) + ": " + OpenFailure(missing));
}

TEST(SceneFileReadingTest, AFileLargerThanAnySceneFileIsRefused)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("huge.json");
    // The stored text with 4 MiB of spaces after it, which JSON allows, so nothing but the size
    // can be the reason for the refusal.
    ASSERT_TRUE(WriteBytes(path, kStoredSceneText + QByteArray(4 << 20, ' ')));
    EXPECT_EQ(ReadSceneFile(path).error.toStdString(),
              "'" + QDir::toNativeSeparators(path).toStdString() +
                  "' is not a scene file: it is larger than 1 MiB");
}

#ifndef _WIN32
// A device or a named pipe could keep the reader waiting for ever.
TEST(SceneFileReadingTest, OnlyAPlainFileIsRead)
{
    // This device gives no bytes and does not block. Had it been read, the reason would be that it
    // is empty; this message shows that the kind of file was looked at instead.
    EXPECT_EQ(ReadSceneFile("/dev/null").error, "cannot read '/dev/null': it is not a plain file");
}

TEST(SceneFileReadingTest, AFileThatCannotBeOpenedGivesTheSystemsReason)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("scene.json");
    ASSERT_TRUE(WriteBytes(path, kStoredSceneText));
    // The owner keeps the right to write but not to read, so the file is there and plain, and
    // opening it is the step that fails.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    // Some users, such as root, read files whatever their permissions say. The refusal cannot be
    // brought about for them, so the test is skipped and does not fail.
    if (QFile(path).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "this user reads files without a read permission";
    EXPECT_EQ(ReadSceneFile(path).error, "cannot read " + ShownName(path) + ": Permission denied");
}
#endif

// ---- Writing

TEST(SceneFileWritingTest, EntriesNoFileCanHoldAreRefusedAndNothingIsWritten)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("scene.json");
    // The start that the messages for one path share; SceneProblem gives the rest without it.
    const QString cannot = "cannot write '" + QDir::toNativeSeparators(path) + "': ";
    // One value is wrong in each case and the rest are the defaults, so the message can mean that
    // value alone. The names are those of the file and not of the struct: Alpha is
    // 'angles.horizontal' and X2 is 'window.right'. The byte ff occurs in no UTF-8 text, and the
    // last edge is one character over the limit.
    const std::pair<ParameterEntries, QString> cases[] = {
        {{.Alpha = 0}, "'angles.horizontal' is 0, outside 1 to 89"},
        {{.Beta = 90}, "'angles.vertical' is 90, outside 1 to 89"},
        {WithWeights({{2, 1, 501}}), "'weights[2][1]' is 501, outside 0 to 500"},
        {WithWeights({{0, 3, -1}}), "'weights[0][3]' is -1, outside 0 to 500"},
        {{.X2 = "\xff"}, "'window.right' is not UTF-8 text"},
        {{.Y1 = std::string(kEditLengthLimit + 1, '1')},
         "'window.bottom' is 32768 characters long, more than the 32767 an edit holds"}};
    for (const auto &[entries, problem] : cases) {
        SCOPED_TRACE(EntriesCode(entries));
        EXPECT_EQ(SceneProblem(entries), problem);
        EXPECT_EQ(WriteSceneFile(entries, path), cannot + problem);
        // The page's download of the scene refuses them alike.
        const SceneWriting writing = SceneFileText(entries, path);
        EXPECT_EQ(writing.text, std::nullopt);
        EXPECT_EQ(writing.error, cannot + problem);
        // Checked inside the loop, so the case that left a file is the one named by the trace.
        EXPECT_EQ(Entries(folder), QStringList{});
    }
}

TEST(SceneFileWritingTest, AFailedWriteLeavesWhatWasThereAndSaysWhy)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const UnwritablePlaces places = MakeUnwritablePlaces(scratch);
    for (const QString &path : places.paths) {
        SCOPED_TRACE(path.toStdString());
        // The default entries can be written, so a failure here comes from the place and not from
        // the scene.
        const std::optional<QString> error = WriteSceneFile({}, path);
        // ASSERT, because the lines below look into the optional.
        ASSERT_TRUE(error);
        // Only the start is compared, since the reason after it depends on the place and the
        // system.
        EXPECT_TRUE(error->startsWith("cannot write '" + QDir::toNativeSeparators(path) + "': "))
            << error->toStdString();
        // Checked after each attempt, so damage is reported with the path that caused it.
        ExpectPlacesUntouched(scratch, places);
    }
}

} // namespace
