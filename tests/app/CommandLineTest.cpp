// --help and --version as GNU programs answer them, --render with its
// options, everything else left to Qt: first which argument lists ask for
// what, then the real program, which must answer without starting Qt on a
// display, render without one, and fail when it cannot write its answer.

#include "app/CommandLine.h"
#include "support/BuiltProgram.h"
#include "support/FaultTexts.h"
#include "support/FileNames.h"

#include "support/NamedCases.h"
#include "support/Pictures.h"
#include "support/SceneEntries.h"
#include "support/UnwritablePlaces.h"
#include "view/Rendering.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

namespace
{

// One command line, without the program's name, and the request it must be read as.
struct ArgumentCase {
    const char *name;
    std::vector<std::string> arguments;
    CommandLineRequest expected;
};

using named_cases::PrintTo;

class RequestTest : public ::testing::TestWithParam<ArgumentCase>
{
};

TEST_P(RequestTest, AnswersOnlyItsOwnOptions)
{
    EXPECT_EQ(ParseCommandLine(GetParam().arguments).request, GetParam().expected);
}

using enum CommandLineRequest;

// An argument counts as the program's own only where Qt would not take it as a value: after
// -platform xcb, --help means Help, but directly after -qwindowtitle it is the title, and -- ends
// the options. Names must match in full, so --hel, --versions and -help go on to Qt. --help wins
// over a --render before it, though not as the value of --x1. Qt options together with --render
// are a UsageError, and so is a wrong angle ahead of an unreadable scene file.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, RequestTest,
    ::testing::Values(
        ArgumentCase{"NoArguments", {}, StartProgram}, ArgumentCase{"Help", {"--help"}, Help},
        ArgumentCase{"Version", {"--version"}, Version},
        ArgumentCase{"TheFirstOfTheTwoWins", {"--version", "--help"}, Version},
        ArgumentCase{"AfterAQtOptionAndItsValue", {"-platform", "xcb", "--help"}, Help},
        ArgumentCase{"AfterAQtFlag", {"-reverse", "--version"}, Version},
        ArgumentCase{"AfterAQtOptionWithItsValueAttached", {"-style=fusion", "--help"}, Help},
        ArgumentCase{"AsTheValueOfAQtOption", {"-qwindowtitle", "--help"}, StartProgram},
        ArgumentCase{"AsTheValueOfAQtOptionWithTwoDashes", {"--style", "--version"}, StartProgram},
        ArgumentCase{"AfterTheEndOfOptions", {"--", "--help"}, StartProgram},
        ArgumentCase{"NoAbbreviation", {"--hel"}, StartProgram},
        ArgumentCase{"NoLongerName", {"--versions"}, StartProgram},
        ArgumentCase{"NotQtsSingleDashForm", {"-help"}, StartProgram},
        ArgumentCase{"QtOptionsOnly", {"-platform", "offscreen", "-name", "q"}, StartProgram},
        ArgumentCase{"Render", {"--render", "a.png"}, Render},
        ArgumentCase{"RenderWithItsValueAttached", {"--render=a.bmp"}, Render},
        ArgumentCase{"HelpBeforeRender", {"--render", "a.png", "--help"}, Help},
        ArgumentCase{"AsTheValueOfARenderOption", {"--render", "a.png", "--x1", "--help"}, Render},
        ArgumentCase{"RenderAsTheValueOfAQtOption", {"-qwindowtitle", "--render"}, StartProgram},
        ArgumentCase{"RenderAfterTheEndOfOptions", {"--", "--render", "a.png"}, StartProgram},
        ArgumentCase{"ARenderOptionWithoutAFile", {"--alpha", "40"}, UsageError},
        ArgumentCase{"AQtOptionWithRender", {"-platform", "xcb", "--render", "a.png"}, UsageError},
        ArgumentCase{"ASceneFileThatIsNone",
                     {"--render", "a.png", "--scene", "/nonexistent/scene.json"},
                     BadSceneFile},
        ArgumentCase{"ASceneFileBeforeAWrongOption",
                     {"--render", "a.png", "--alpha", "north", "--scene", "/nonexistent/s.json"},
                     UsageError}),
    CaseName);

// The entries of --render: the panel's stored values where none is given.
struct RenderCase {
    const char *name;
    std::vector<std::string> arguments;
    std::string fileName;
    // Compared field by field with the parsed ones; a field the case leaves out keeps the stored
    // value ParameterEntries starts with.
    ParameterEntries entries;
    bool partial = false;
};

using named_cases::PrintTo;

class RenderOptionsTest : public ::testing::TestWithParam<RenderCase>
{
};

TEST_P(RenderOptionsTest, GiveTheEntriesAndTheFile)
{
    const CommandLine command = ParseCommandLine(GetParam().arguments);
    // Stops here on a wrong request, since the fields below mean nothing then; the problem text
    // tells why the parse failed.
    ASSERT_EQ(command.request, Render) << command.problem;
    EXPECT_EQ(command.render.fileName, GetParam().fileName);
    EXPECT_EQ(command.render.entries.X1, GetParam().entries.X1);
    EXPECT_EQ(command.render.entries.X2, GetParam().entries.X2);
    EXPECT_EQ(command.render.entries.Y1, GetParam().entries.Y1);
    EXPECT_EQ(command.render.entries.Alpha, GetParam().entries.Alpha);
    EXPECT_EQ(command.render.entries.Beta, GetParam().entries.Beta);
    EXPECT_EQ(command.render.entries.Weights, GetParam().entries.Weights);
    EXPECT_EQ(command.render.partial, GetParam().partial);
}

// Edge texts are handed on unread, so abc, an empty text and even --partial are accepted; there
// --partial is the value of --x2 and the flag stays false. The smallest 32-bit angle is written as
// -2147483647 - 1 because 2147483648 does not fit a 32-bit int. A weight's two digits are row and
// column: 21=150 sets Weights[2][1], and the later 21=7 replaces it, so 7 is expected. A repeated
// --render likewise keeps the last file.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, RenderOptionsTest,
    ::testing::Values(
        RenderCase{"StoredValues", {"--render", "out.png"}, "out.png", {}},
        RenderCase{"UpperCaseExtension", {"--render", "OUT.BMP"}, "OUT.BMP", {}},
        RenderCase{"Window",
                   {"--x1", "-1e3", "--render", "w.png", "--x2=2.5", "--y1", "abc"},
                   "w.png",
                   {.X1 = "-1e3", .X2 = "2.5", .Y1 = "abc"}},
        RenderCase{"EdgesTakeAnyText",
                   {"--render", "w.png", "--x1", "", "--x2", "--partial"},
                   "w.png",
                   {.X1 = "", .X2 = "--partial"}},
        RenderCase{"AnglesOutsideTheSpinRange",
                   {"--alpha", "-2147483648", "--beta=900", "--render", "a.png"},
                   "a.png",
                   {.Alpha = -2147483647 - 1, .Beta = 900}},
        RenderCase{
            "Weights",
            {"--render", "m.png", "--weight", "21=150", "--weight=03=-5", "--weight", "21=7"},
            "m.png",
            WithWeights({{2, 1, 7}, {0, 3, -5}})},
        RenderCase{"Partial", {"--partial", "--render", "p.png"}, "p.png", {}, true},
        RenderCase{"TheLastFileWins", {"--render", "a.png", "--render", "b.png"}, "b.png", {}}),
    CaseName);

// A scene file in a scratch folder, its text written out here.
class SceneOptionTest : public ::testing::Test
{
protected:
    // Writes the scene anew for each test, as GoogleTest makes a new fixture object, and so a new
    // folder, per test.
    void SetUp() override
    {
        ASSERT_TRUE(scratch_.isValid());
        QFile file(scene_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The 1 taken off is the literal's closing zero byte, which does not belong in the file.
        // The file is flushed and closed when it goes out of scope, before the test body runs.
        ASSERT_EQ(file.write(kSceneText), qint64(sizeof kSceneText - 1));
    }

    // The entries of kSceneText.
    static constexpr char kSceneText[] =
        R"({"format": "quillmere-scene", "version": 1,)"
        R"( "window": {"left": "-1e2", "right": " 250", "bottom": "-90"},)"
        R"( "angles": {"horizontal": 65, "vertical": 10},)"
        R"( "weights": [[100, 100, 100, 100], [100, 350, 100, 100],)"
        R"( [100, 100, 100, 100], [100, 100, 0, 100]]})";
    // The same scene by hand: row 1, column 1 holds 350 and row 3, column 2 holds 0. The blank in
    // " 250" is kept, since the edges are texts and not numbers.
    const ParameterEntries sceneEntries_ =
        WithWeights({{1, 1, 350}, {3, 2, 0}},
                    {.X1 = "-1e2", .X2 = " 250", .Y1 = "-90", .Alpha = 65, .Beta = 10});

    // Declared before scene_, whose initialiser needs the folder's path; the folder is removed
    // with the fixture.
    QTemporaryDir scratch_;
    const QString scene_ = scratch_.filePath("scene.json");
};

TEST_F(SceneOptionTest, ReplacesTheEntriesBeforeItAndTheOptionsAfterItChangeThem)
{
    const std::string scene = scene_.toStdString();
    // --x1 7 and --weight 00=1 come before --scene and are lost to the file's -1e2 and 100;
    // --beta=44 and --weight 32=5 come after it and replace its 10 and 0. --partial and the file
    // name are no entries, so the scene leaves them alone.
    const CommandLine command =
        ParseCommandLine({"--x1", "7", "--weight", "00=1", "--partial", "--render", "a.png",
                          "--scene", scene, "--beta=44", "--weight", "32=5"});
    ASSERT_EQ(command.request, Render) << command.problem;
    ParameterEntries expected = sceneEntries_;
    expected.Beta = 44;
    expected.Weights[3][2] = 5;
    EXPECT_EQ(command.render.entries, expected);
    EXPECT_EQ(command.render.fileName, "a.png");
    EXPECT_TRUE(command.render.partial);
    EXPECT_EQ(ParseCommandLine({"--render=a.png", "--scene=" + scene}).render.entries,
              sceneEntries_);
}

TEST_F(SceneOptionTest, AFileThatIsNoSceneIsTheProblem)
{
    const QString missing = scratch_.filePath("none.json");
    const CommandLine command =
        ParseCommandLine({"--render", "a.png", "--scene", missing.toStdString()});
    EXPECT_EQ(command.request, BadSceneFile);
    EXPECT_EQ(QString::fromStdString(command.problem),
              "cannot read " + ShownName(missing) + ": " + OpenFailure(missing));
}

// A command line that must be refused and the exact text that says why, without the program's name
// in front.
struct UsageCase {
    const char *name;
    std::vector<std::string> arguments;
    std::string problem;
};

class UsageErrorTest : public ::testing::TestWithParam<UsageCase>
{
};

TEST_P(UsageErrorTest, SaysWhatIsWrong)
{
    const CommandLine command = ParseCommandLine(GetParam().arguments);
    EXPECT_EQ(command.request, UsageError);
    EXPECT_EQ(command.problem, GetParam().problem);
}

// The cases lie close to what is still accepted: 2147483648 is one above the largest 32-bit
// integer, 20.5 is a number but no integer, 41=100 names row 4 where 3 is the last, and png
// without a dot is a name, not an extension. In --alpha= the value is there but empty and is
// refused as an angle, whereas --alpha at the end has none at all.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, UsageErrorTest,
    ::testing::Values(
        UsageCase{"NoFile", {"--x1", "5"}, "--render FILE is missing"},
        UsageCase{"FileNameMissing", {"--render"}, "option '--render' needs a value"},
        UsageCase{"OtherExtension",
                  {"--render", "a.jpg"},
                  "the file name 'a.jpg' ends neither in .png nor in .bmp"},
        UsageCase{"NoExtension",
                  {"--render", "png"},
                  "the file name 'png' ends neither in .png nor in .bmp"},
        UsageCase{"UnknownOption",
                  {"--render", "a.png", "--gamma", "2"},
                  "unrecognized argument '--gamma'"},
        UsageCase{"StrayArgument", {"--render", "a.png", "b.png"}, "unrecognized argument 'b.png'"},
        UsageCase{"AngleNotAnInteger",
                  {"--render", "a.png", "--alpha", "20.5"},
                  "invalid angle '20.5' for --alpha: a 32-bit integer is needed"},
        UsageCase{"AngleBeyond32Bits",
                  {"--render", "a.png", "--beta", "2147483648"},
                  "invalid angle '2147483648' for --beta: a 32-bit integer is needed"},
        UsageCase{"AngleEmpty",
                  {"--render", "a.png", "--alpha="},
                  "invalid angle '' for --alpha: a 32-bit integer is needed"},
        UsageCase{"WeightRowOutOfRange",
                  {"--render", "a.png", "--weight", "41=100"},
                  "invalid weight '41=100': IJ=N is needed, I and J from 0 to 3, N a 32-bit "
                  "integer"},
        UsageCase{"WeightWithoutValue",
                  {"--render", "a.png", "--weight", "21="},
                  "invalid weight '21=': IJ=N is needed, I and J from 0 to 3, N a 32-bit "
                  "integer"},
        UsageCase{"PartialWithAValue",
                  {"--render", "a.png", "--partial=yes"},
                  "option '--partial' takes no value"},
        UsageCase{"ValueMissingAtTheEnd",
                  {"--render", "a.png", "--alpha"},
                  "option '--alpha' needs a value"}),
    CaseName);

// What a run of the program left behind. With its starting values it stands for a run that did not
// finish in time.
struct ProgramRun {
    int exitCode = -1; // -1 also when a signal ended the program
    QString output, errors;
};

// The real program with arguments, without a display: had it started Qt on
// the X11 platform it would have failed.
ProgramRun RunProgram(const QStringList &arguments, const QString &outputFile = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without either display variable the xcb platform set below has nothing to connect to, so a
    // run that gets as far as starting Qt fails instead of opening a window.
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("QT_QPA_PLATFORM", "xcb");
    process.setProcessEnvironment(environment);
    // Redirected output goes to the file, and the run's output then stays empty.
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    const Command program = BuiltProgram(QUILLMERE_PROGRAM, arguments);
    process.start(program.program, program.arguments);
    // After 60 seconds, or when the program cannot be started, the run comes back with exit code
    // -1; QProcess kills a process still running when it is destroyed.
    if (!process.waitForFinished(60000))
        return {};
    // An exit code means nothing after a crash, so -1 is given, which cannot be taken for a
    // success.
    const bool exited = process.exitStatus() == QProcess::NormalExit;
    return {exited ? process.exitCode() : -1, QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TEST(CommandLineProgramTest, HelpAndVersionPrintToStandardOutputAndSucceedWithoutADisplay)
{
    for (const auto &[argument, text] :
         {std::pair("--help", HelpText()), std::pair("--version", VersionText())}) {
        SCOPED_TRACE(argument);
        // -platform xcb comes first to show that the answer is given before Qt acts on it: without
        // a display Qt would fail.
        const ProgramRun run = RunProgram({"-platform", "xcb", argument});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.output.toStdString(), text);
        EXPECT_EQ(run.errors, "");
    }
}

TEST(CommandLineProgramTest, HelpNamesTheOptionsTheEnvironmentAndTheManualPage)
{
    const std::string help = HelpText();
    for (const char *word : {"--help", "--version", "-platform", "QT_QPA_PLATFORM",
                             "QT_SCALE_FACTOR", "Xft.dpi", "no files", "man quillmere"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
    EXPECT_EQ(VersionText().substr(0, VersionText().find('\n')), "quillmere " QUILLMERE_VERSION);
}

// The stored values the help names are the panel's: a change of them shows here.
TEST(CommandLineProgramTest, HelpNamesThePanelsStoredValues)
{
    const ParameterEntries stored;
    // One number can stand for all weights in the help only while they are equal, so the test
    // stops here once they differ.
    for (const auto &row : stored.Weights)
        for (const int32_t weight : row)
            ASSERT_EQ(weight, stored.Weights[0][0]) << "the help says every weight is the same";
    const std::string help = HelpText();
    const std::string window = stored.X1 + ", " + stored.X2 + ", " + stored.Y1;
    const std::string angles = std::to_string(stored.Alpha) + " and " + std::to_string(stored.Beta);
    // The closing line break is part of what is sought, so nothing may follow the window's bottom
    // edge on that line; the second phrase has its line break before "and".
    EXPECT_NE(help.find("angles " + angles + ", window " + window + "\n"), std::string::npos);
    EXPECT_NE(help.find("stored values (" + window + ", " + std::to_string(stored.Alpha) + ", " +
                        std::to_string(stored.Beta) + "\nand every weight " +
                        std::to_string(stored.Weights[0][0]) + ")."),
              std::string::npos);
}

TEST(CommandLineProgramTest, AnAnswerThatCannotBeWrittenIsAFailure)
{
    // Linux's /dev/full opens normally but refuses writes as a full disk does, so the failure
    // shows only when the answer is written out.
    const ProgramRun run = RunProgram({"--version"}, "/dev/full");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.startsWith("quillmere: write error")) << run.errors.toStdString();
}

TEST(CommandLineProgramTest, EveryOtherArgumentGoesOnToQt)
{
    // Without a display Qt's X11 platform cannot start: its complaint shows
    // that the program went on to Qt instead of answering.
    const ProgramRun run = RunProgram({"--", "--help"});
    // No fixed code is expected, since ending without a display is Qt's doing; an abort counts
    // too, as RunProgram gives -1 for it.
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(run.errors.contains("xcb")) << run.errors.toStdString();
}

// The real program's --render, in a scratch folder, without a display: what
// it writes, says and ends with, beside the rendering made in this process.
struct RenderRun {
    const char *name;
    std::vector<const char *> options; // besides --render and the file
    ParameterEntries entries;          // what the options say
    // 0 for a whole picture, 1 when the redraw stopped, 2 for a wrong command line.
    int exitCode;
    QString errors;
    bool writesFile;
};

using named_cases::PrintTo;

class RenderProgramTest : public ::testing::TestWithParam<RenderRun>
{
protected:
    QTemporaryDir scratch_;
};

TEST_P(RenderProgramTest, WritesThePictureTheWindowWouldShow)
{
    ASSERT_TRUE(scratch_.isValid());
    for (const char *fileName : {"picture.png", "picture.bmp"}) {
        SCOPED_TRACE(fileName);
        const QString path = scratch_.filePath(fileName);
        QStringList arguments{"--render", path};
        for (const char *option : GetParam().options)
            arguments << option;
        const ProgramRun run = RunProgram(arguments);
        EXPECT_EQ(run.exitCode, GetParam().exitCode);
        EXPECT_EQ(run.errors, GetParam().errors);
        // Lists the folder instead of asking for the one file, so another visible file left behind
        // fails the test as well.
        EXPECT_EQ(QDir(scratch_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                  GetParam().writesFile ? QStringList{fileName} : QStringList{});
        if (GetParam().writesFile) {
            // The leading :: reaches the function; using enum above has made plain Render the
            // request of that name.
            const QImage expected = ::Render(GetParam().entries).picture;
            // A file may be read back in another pixel format than the picture's own, so both are
            // brought to one format before the pixels are compared.
            EXPECT_TRUE(SamePicture(QImage(path).convertToFormat(QImage::Format_RGB32),
                                    expected.convertToFormat(QImage::Format_RGB32)));
            // The next round lists the same folder and must find its own file alone.
            QFile::remove(path);
        }
    }
}

// A redraw that stops ends with status 1, and --partial decides whether a file is written. --x1
// 300 stops with a division by zero and leaves no file, weight 00=0 keeps the part drawn before
// the fault, and 1e400, too large for a double, stops the reading, so the white picture of the
// start is written. The entries matter only where a file is expected, which is why the first stop
// can leave them out. The wrong angle brings status 2 and the usage lines.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, RenderProgramTest,
    ::testing::Values(
        RenderRun{"StoredValues", {}, {}, 0, "", true},
        RenderRun{"GivenValues",
                  {"--x1", "-120", "--x2=80.5", "--y1", "-90", "--alpha", "65", "--beta", "10",
                   "--weight", "11=350", "--weight", "32=0"},
                  WithWeights({{1, 1, 350}, {3, 2, 0}},
                              {.X1 = "-120", .X2 = "80.5", .Y1 = "-90", .Alpha = 65, .Beta = 10}),
                  0,
                  "",
                  true},
        RenderRun{"StopsWithoutAFile", {"--x1", "300"}, {}, 1, kDivisionByZeroText + "\n", false},
        RenderRun{"StopsWithWhatItDrew",
                  {"--weight", "00=0", "--partial"},
                  WithWeights({{0, 0, 0}}),
                  1,
                  kInvalidOperationText + "\n",
                  true},
        RenderRun{"StopsWhileReadingWithTheWhiteStart",
                  {"--x2", "1e400", "--partial"},
                  {.X2 = "1e400"},
                  1,
                  kOverflowText + "\n",
                  true},
        RenderRun{"UsageError",
                  {"--alpha", "north"},
                  {},
                  2,
                  "quillmere: invalid angle 'north' for --alpha: a 32-bit integer is needed\n"
                  "Usage: quillmere --render FILE [--scene SCENE] [--x1 TEXT] [--x2 TEXT]\n"
                  "                 [--y1 TEXT] [--alpha N] [--beta N] [--weight IJ=N]...\n"
                  "                 [--partial]\n"
                  "Try 'quillmere --help' for more information.\n",
                  false}),
    CaseName);

TEST(RenderProgramFailureTest, AFileThatCannotBeWrittenIsAFailureThatLeavesNothing)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const UnwritablePlaces places = MakeUnwritablePlaces(scratch);
    for (const QString &path : places.paths) {
        SCOPED_TRACE(path.toStdString());
        const ProgramRun run = RunProgram({"--render", path});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.errors.startsWith("quillmere: cannot write '" + path + "': "))
            << run.errors.toStdString();
        // Checked after each path, so that a change is put down to the run that made it.
        ExpectPlacesUntouched(scratch, places);
    }
}

// The whole content, or nothing when the file cannot be opened; a caller has to rule out the empty
// result itself.
QByteArray FileBytes(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The real program draws a scene file as its values given as options, to the
// byte, and an option after it changes what it holds.
TEST_F(SceneOptionTest, TheProgramDrawsTheSceneAsItsValuesGivenAsOptions)
{
    for (const QString format : {"png", "bmp"}) {
        SCOPED_TRACE(format.toStdString());
        const QString fromScene = scratch_.filePath("scene." + format);
        const QString fromOptions = scratch_.filePath("options." + format);
        // --alpha 40 follows the scene and replaces its 65, so the second run gives 40 among its
        // options; its other values are those of kSceneText.
        const ProgramRun scene =
            RunProgram({"--render", fromScene, "--scene", scene_, "--alpha", "40"});
        EXPECT_EQ(scene.exitCode, 0);
        EXPECT_EQ(scene.errors, "");
        const ProgramRun options =
            RunProgram({"--render", fromOptions, "--x1", "-1e2", "--x2", " 250", "--y1", "-90",
                        "--alpha", "40", "--beta", "10", "--weight", "11=350", "--weight", "32=0"});
        ASSERT_EQ(options.exitCode, 0) << options.errors.toStdString();
        const QByteArray expected = FileBytes(fromOptions);
        // Two files that could not be read would compare equal, so an empty one stops the test
        // first.
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_TRUE(FileBytes(fromScene) == expected);
    }
}

// A file that is no scene file: its message, status 2 and no picture.
TEST_F(SceneOptionTest, TheProgramWritesNothingForAFileThatIsNoScene)
{
    const QString empty = scratch_.filePath("empty.json");
    // Opening for writing creates the file, and the unnamed QFile closes it again at once, leaving
    // it with no bytes.
    ASSERT_TRUE(QFile(empty).open(QIODevice::WriteOnly));
    const QString weight = scratch_.filePath("weight.json");
    {
        // The block closes the file, and so writes it out, before the program is run on it.
        QFile file(weight);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 350 occurs once in the text, as weights[1][1], so the scene stays well formed and is
        // refused only for 501, one above the largest weight.
        file.write(QByteArray(kSceneText).replace("350", "501"));
    }
    const QString picture = scratch_.filePath("picture.png");
    // The messages tell a file that was read and refused (is not a scene file) from one that could
    // not be read at all (a folder, a missing file).
    const std::pair<QString, QString> cases[] = {
        {empty, ShownName(empty) + " is not a scene file: it is empty"},
        {weight,
         ShownName(weight) + " is not a scene file: 'weights[1][1]' is 501, outside 0 to 500"},
        {scratch_.path(), "cannot read " + ShownName(scratch_.path()) + ": it is a folder"},
        {scratch_.filePath("none.json"), "cannot read " +
                                             ShownName(scratch_.filePath("none.json")) + ": " +
                                             OpenFailure(scratch_.filePath("none.json"))}};
    for (const auto &[file, message] : cases) {
        SCOPED_TRACE(file.toStdString());
        const ProgramRun run = RunProgram({"--render", picture, "--scene", file, "--alpha", "40"});
        EXPECT_EQ(run.exitCode, 2);
        // The message stands alone: unlike a wrong option, which ends with status 2 as well, it
        // brings no usage lines.
        EXPECT_EQ(run.errors, "quillmere: " + message + "\n");
        EXPECT_EQ(run.output, "");
        EXPECT_FALSE(QFile::exists(picture));
    }
}

} // namespace
