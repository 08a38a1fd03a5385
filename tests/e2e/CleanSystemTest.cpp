// The package as a user gets it on a clean Debian 12 system: installed with
// apt into a system that had nothing but apt (tests/install/make-clean-root.sh)
// and started there, on the same private X server as the build's program
// afterwards. After Start both must show the same panel and the same view,
// pixel for pixel: a run-time need the package does not depend on, such as
// the panel's font, shows as a difference.

#include "e2e/support/Polling.h"
#include "e2e/support/ScreenFixture.h"
#include "e2e/support/ScreenPixels.h"
#include "view/Rendering.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>

namespace
{

using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;

struct Windows {
    TopLevelWindow panel, view;
};

struct Pictures {
    QImage panel, view;
};

class CleanSystemTest : public ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(QFile::exists(QUILLMERE_CLEAN_ROOT_LAUNCHER))
            << "no launcher " QUILLMERE_CLEAN_ROOT_LAUNCHER;
        ASSERT_TRUE(scratch_.isValid());
        ASSERT_NO_FATAL_FAILURE(StartScreen());
    }

    // The same for both programs, and nothing of the caller's: a locale, a
    // scale or a font setting of the caller's could act on the two programs
    // differently. The launcher gives the installed one the home and runtime
    // directories of its own system.
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment;
        environment.insert("DISPLAY", screen_->DisplayName());
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("LANG", "C.UTF-8");
        environment.insert("PATH", "/usr/bin:/bin");
        environment.insert("HOME", scratch_.path());
        environment.insert("XDG_RUNTIME_DIR", scratch_.path());
        return environment;
    }

    XClient &x() const { return screen_->X(); }

    // Presses Start and waits until the view shows a picture: the redraw
    // paints the view once, after the button has been repainted.
    AssertionResult PressStart(const Windows &windows)
    {
        if (!screen_->Input().Click(windows.panel.geometry.topLeft() +
                                    PlaceOf(*panel().StartButton)))
            return AssertionFailure() << screen_->Input().Problem().toStdString();
        if (WaitUntil([&] { return CountColour(x().Grab(windows.view.geometry), kBlue) > 0; }))
            return AssertionSuccess();
        return AssertionFailure() << "the view showed no picture after Start";
    }

    // The window's pixels once its program has handled every event sent to
    // it and a second look finds them unchanged.
    std::optional<QImage> Settled(const TopLevelWindow &window)
    {
        QImage settled;
        if (WaitUntil([&] {
                const QImage before = x().Grab(window.geometry);
                if (!x().Ping(window.id, kPatience))
                    return false;
                settled = x().Grab(window.geometry);
                return !settled.isNull() && settled == before;
            }))
            return settled;
        return std::nullopt;
    }

    void TakePicturesAfterStart(const Windows &windows, Pictures &pictures)
    {
        ASSERT_TRUE(PressStart(windows));
        const std::optional<QImage> panel = Settled(windows.panel);
        const std::optional<QImage> view = Settled(windows.view);
        ASSERT_TRUE(panel && view)
            << "the windows kept changing or their program stopped answering";
        pictures = {*panel, *view};
    }

    // Closing the view ends the program; its windows then leave the screen.
    AssertionResult End(ChildProcess &program, const Windows &windows)
    {
        x().RequestClose(windows.view.id);
        if (!program.WaitForExit(kPatience))
            return AssertionFailure() << "the program did not end";
        if (WaitUntil([&] {
                return !x().IsViewable(windows.panel.id) && !x().IsViewable(windows.view.id);
            }))
            return AssertionSuccess();
        return AssertionFailure() << "the windows stayed after the program ended";
    }

    // Starts the build's program on the same screen and waits until both of
    // its windows are shown and painted.
    std::optional<Windows> StartBuildsProgram()
    {
        const Command program = BuiltProgram(QUILLMERE_PROGRAM);
        buildsProgram_ = std::make_unique<ChildProcess>(
            program.program, program.arguments, Environment(), scratch_.filePath("build-stderr"));
        Windows windows;
        const auto shown = [&] {
            for (const TopLevelWindow &window : x().ViewableWindows()) {
                if (window.title == panel().windowTitle())
                    windows.panel = window;
                else if (window.title == view().windowTitle())
                    windows.view = window;
            }
            return windows.panel.id != 0 && windows.view.id != 0 &&
                   screen_->Painted(windows.panel.geometry.topLeft()) &&
                   screen_->Painted(windows.view.geometry.topLeft());
        };
        if (!buildsProgram_->Started() || !WaitUntil(shown))
            return std::nullopt;
        return windows;
    }

    QTemporaryDir scratch_;
    std::unique_ptr<ChildProcess> buildsProgram_;
};

TEST_F(CleanSystemTest, InstalledProgramShowsThePanelAndTheViewOfTheBuildsProgram)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram({QUILLMERE_CLEAN_ROOT_LAUNCHER, {}}, Environment()));
    const Windows installedWindows{screen_->Panel(), screen_->View()};
    Pictures installed;
    ASSERT_NO_FATAL_FAILURE(TakePicturesAfterStart(installedWindows, installed));
    EXPECT_EQ(screen_->ErrorOutput(), QStringList());
    ASSERT_TRUE(End(screen_->Program(), installedWindows));

    const std::optional<Windows> buildsWindows = StartBuildsProgram();
    ASSERT_TRUE(buildsWindows) << "the build's program did not show its windows";
    EXPECT_EQ(buildsWindows->panel.geometry, installedWindows.panel.geometry);
    EXPECT_EQ(buildsWindows->view.geometry, installedWindows.view.geometry);
    Pictures expected;
    ASSERT_NO_FATAL_FAILURE(TakePicturesAfterStart(*buildsWindows, expected));

    EXPECT_EQ(Differences(installed.panel, expected.panel), QString()) << "the panel";
    EXPECT_EQ(Differences(installed.view, expected.view), QString()) << "the view";
}

// The installed program renders without any X server: no DISPLAY, and none
// to be found; the file, written inside the clean system, holds what the
// build's code draws.
TEST_F(CleanSystemTest, InstalledProgramRendersWithoutADisplay)
{
    const QString inRoot = "/tmp/quillmere-render-check.png";
    const QString onHost = QString(QUILLMERE_CLEAN_ROOT) + inRoot;
    QFile::remove(onHost);
    QProcess program;
    QProcessEnvironment environment;
    environment.insert("PATH", "/usr/bin:/bin");
    environment.insert("LANG", "C.UTF-8");
    program.setProcessEnvironment(environment);
    program.start(QUILLMERE_CLEAN_ROOT_LAUNCHER,
                  {"--render", inRoot, "--alpha", "45", "--weight", "12=250", "--x1", "-200"});
    ASSERT_TRUE(program.waitForFinished(int(kPatience.count())));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(program.readAllStandardError()), "");
    ParameterEntries entries{.X1 = "-200", .Alpha = 45};
    entries.Weights[1][2] = 250;
    const QImage expected = Render(entries).picture.convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(Differences(QImage(onHost).convertToFormat(QImage::Format_RGB32), expected),
              QString());
    QFile::remove(onHost);
}

} // namespace
