// --help and --version as GNU programs answer them, everything else left to
// Qt: first which argument lists ask for what, then the real program, which
// must answer without starting Qt and fail when it cannot write its answer.

#include "app/CommandLine.h"
#include "support/NamedCases.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <ostream>

namespace
{

struct ArgumentCase {
    const char *name;
    std::vector<std::string> arguments;
    CommandLineRequest expected;
};

using named_cases::PrintTo;

class RequestOfTest : public ::testing::TestWithParam<ArgumentCase>
{
};

TEST_P(RequestOfTest, AnswersOnlyItsOwnOptions)
{
    EXPECT_EQ(RequestOf(GetParam().arguments), GetParam().expected);
}

using enum CommandLineRequest;

INSTANTIATE_TEST_SUITE_P(
    CommandLine, RequestOfTest,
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
        ArgumentCase{"QtOptionsOnly", {"-platform", "offscreen", "-name", "q"}, StartProgram}),
    CaseName);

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
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("QT_QPA_PLATFORM", "xcb");
    process.setProcessEnvironment(environment);
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(QUILLMERE_PROGRAM, arguments);
    if (!process.waitForFinished(60000))
        return {};
    const bool exited = process.exitStatus() == QProcess::NormalExit;
    return {exited ? process.exitCode() : -1, QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TEST(CommandLineProgramTest, HelpAndVersionPrintToStandardOutputAndSucceedWithoutADisplay)
{
    for (const auto &[argument, text] :
         {std::pair("--help", HelpText()), std::pair("--version", VersionText())}) {
        SCOPED_TRACE(argument);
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

TEST(CommandLineProgramTest, AnAnswerThatCannotBeWrittenIsAFailure)
{
    const ProgramRun run = RunProgram({"--version"}, "/dev/full");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.startsWith("quillmere: write error")) << run.errors.toStdString();
}

TEST(CommandLineProgramTest, EveryOtherArgumentGoesOnToQt)
{
    // Without a display Qt's X11 platform cannot start: its complaint shows
    // that the program went on to Qt instead of answering.
    const ProgramRun run = RunProgram({"--", "--help"});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(run.errors.contains("xcb")) << run.errors.toStdString();
}

} // namespace
