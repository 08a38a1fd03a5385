// The tree built from source on a clean system of the other Debian release
// (tests/install/build-in-clean-root.sh: GCC, Qt and the C library of that
// release) draws every scene as this build does: for each scene of the
// table, `--render` of the program built there and of this build's program
// end alike, with the same status and error text, and write the same picture,
// pixel for pixel.

#include "support/BuiltProgram.h"
#include "support/NamedCases.h"
#include "support/Pictures.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

struct Scene {
    std::string name;
    QStringList options;
};

// The stored entries, the README's examples, every kind of redraw that stops
// (with the picture as far as it got) and angles and windows far from the
// stored ones, where the arithmetic of the two builds would part first.
const std::vector<Scene> kScenes = {
    {"Stored", {}},
    {"AnglesAndAWeight", {"--alpha", "45", "--beta", "30", "--weight", "11=300"}},
    {"NetWithAZeroCorner", {"--x1", "-150", "--weight", "00=0", "--partial"}},
    {"FromAbove", {"--alpha", "-90", "--beta", "90"}},
    {"FromBelow", {"--alpha", "135", "--beta", "-60"}},
    {"LargeAngles", {"--alpha", "1000000", "--beta", "-999999"}},
    {"HeavyAndLightWeights", {"--weight", "33=10000", "--weight", "12=1", "--weight", "21=7"}},
    {"NegativeWeights", {"--weight", "11=-100", "--weight", "22=-250", "--partial"}},
    {"AllWeightsZero",
     {"--weight", "00=0", "--weight", "03=0", "--weight", "30=0", "--weight", "33=0", "--weight",
      "11=0", "--weight", "12=0", "--weight", "21=0", "--weight", "22=0", "--partial"}},
    {"NarrowWindow", {"--x1", "-0.5", "--x2", "0.75", "--y1", "0.125"}},
    {"WideWindow", {"--x1", "-1e6", "--x2", "2.5e6", "--y1", "-3e5"}},
    {"EmptyWindow", {"--x1", "7", "--x2", "7", "--partial"}},
    {"OverflowingEdge", {"--x1", "-1e308", "--x2", "1e308", "--partial"}},
    {"EdgesAsThePanelReadsThem", {"--x1", "-2e2x", "--x2", "abc", "--y1", "1,5", "--partial"}},
    {"TurnedWindow", {"--x1", "300", "--x2", "-300", "--y1", "300", "--alpha", "200"}},
};

struct Outcome {
    int status = -1;
    QString errors;
    QImage picture;
};

// Runs one program with the scene's options, writing the picture to file,
// which is where the program sees it; seen is where this test reads it.
Outcome RenderWith(const Command &program, const QString &file, const QString &seen)
{
    QFile::remove(seen);
    QProcess process;
    QProcessEnvironment environment;
    environment.insert("PATH", "/usr/bin:/bin");
    environment.insert("LANG", "C.UTF-8");
    process.setProcessEnvironment(environment);
    process.start(program.program, program.arguments + QStringList{"--render", file});
    Outcome outcome;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return outcome;
    outcome.status = process.exitCode();
    outcome.errors = QString::fromUtf8(process.readAllStandardError());
    outcome.picture = QImage(seen).convertToFormat(QImage::Format_RGB32);
    QFile::remove(seen);
    return outcome;
}

using named_cases::PrintTo;

class OtherReleaseBuildTest : public ::testing::TestWithParam<Scene>
{
};

TEST_P(OtherReleaseBuildTest, RendersTheSceneAsThisBuildDoes)
{
    ASSERT_TRUE(QFile::exists(QUILLMERE_OTHER_PROGRAM))
        << "no launcher " QUILLMERE_OTHER_PROGRAM " of the " QUILLMERE_OTHER_RELEASE " build";
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    // Inside the other system, /tmp is its root's.
    const QString root = QString(QUILLMERE_OTHER_PROGRAM).section('/', 0, -2) + "/root";
    const QString name = QString("/tmp/quillmere-%1.bmp").arg(GetParam().name.c_str());
    const Outcome other =
        RenderWith({QUILLMERE_OTHER_PROGRAM, GetParam().options}, name, root + name);
    const QString ours = scratch.filePath("picture.bmp");
    const Outcome expected =
        RenderWith(BuiltProgram(QUILLMERE_PROGRAM, GetParam().options), ours, ours);

    ASSERT_NE(expected.status, -1) << "this build's program did not end";
    EXPECT_EQ(other.status, expected.status);
    EXPECT_EQ(other.errors, expected.errors);
    ASSERT_FALSE(expected.picture.isNull()) << "this build's program wrote no picture";
    EXPECT_TRUE(SamePicture(other.picture, expected.picture));
}

INSTANTIATE_TEST_SUITE_P(Scenes, OtherReleaseBuildTest, ::testing::ValuesIn(kScenes), CaseName);

} // namespace
