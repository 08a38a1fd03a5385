// The package as a user gets it on a clean Debian 12 and a clean Debian 13
// system, each release's own package: installed with apt into a system that
// had nothing but apt (tests/install/make-clean-root.sh) and started there, on
// the same private X server as the build's program afterwards. After Start
// both must show the same panel and the same view, pixel for pixel: a
// run-time need the package does not depend on, such as the panel's font,
// shows as a difference. Where the system's Qt is another than the build's,
// one difference is Qt's own and expected: Qt 6.8 draws the captions of the
// push buttons (Start, Exit) one pixel lower than Qt 6.4 does.

#include "e2e/support/MovedCaption.h"
#include "e2e/support/Polling.h"
#include "e2e/support/ScreenFixture.h"
#include "e2e/support/ScreenPixels.h"
#include "support/NamedCases.h"
#include "support/PlainScene.h"

#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVersionNumber>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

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

// A clean system of a release, with the package installed, as
// tests/install/make-clean-root.sh leaves it.
struct CleanSystem {
    std::string name; // the release
    QString Root() const { return QString(QUILLMERE_CLEAN_SYSTEMS "/%1/root").arg(name.c_str()); }
    QString Launcher() const
    {
        return QString(QUILLMERE_CLEAN_SYSTEMS "/%1/quillmere").arg(name.c_str());
    }
    // major.minor of the Qt installed there
    QString QtVersion() const
    {
        QFile file(Root() + ".qt-version");
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed()
                                              : QString();
    }
};

std::vector<CleanSystem> CleanSystems()
{
    std::vector<CleanSystem> systems;
    for (const QString &release : QString(QUILLMERE_RELEASES).split(','))
        systems.push_back({release.toStdString()});
    return systems;
}

// Where a push button draws its caption, in the panel's client area: inside
// the frame the style draws, two pixels wide.
QRect CaptionArea(const ControlPanel &panel, const QPushButton &button)
{
    return QRect(button.mapTo(&panel, QPoint(0, 0)), button.size()).adjusted(2, 2, -2, -2);
}

// How many pixels lower the captions are with one Qt than with another: Qt
// 6.8 puts them one pixel lower than Qt 6.4 does.
int CaptionOffset(const QString &from, const QString &to)
{
    const auto lowered = [](const QString &version) {
        return QVersionNumber::fromString(version) >= QVersionNumber(6, 8) ? 1 : 0;
    };
    return lowered(to) - lowered(from);
}

// major.minor of the Qt this test runs on, which the build's program uses.
QString BuildsQtVersion()
{
    return QString(qVersion()).section('.', 0, 1);
}

class CleanSystemTest : public ScreenFixture, public ::testing::WithParamInterface<CleanSystem>
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(QFile::exists(Launcher())) << "no launcher " << Launcher().toStdString();
        ASSERT_FALSE(GetParam().QtVersion().isEmpty()) << "the system's Qt version is not known";
        ASSERT_TRUE(scratch_.isValid());
        ASSERT_NO_FATAL_FAILURE(StartScreen());
    }

    QString Launcher() const { return GetParam().Launcher(); }

    // The installed program's panel against the build's: the same, pixel
    // for pixel, but where another Qt draws the push buttons' captions
    // elsewhere; there each caption must be the build's, moved as that Qt
    // moves it.
    QString PanelDifferences(const QImage &installed, const QImage &build)
    {
        const QString installedQt = GetParam().QtVersion(), buildsQt = BuildsQtVersion();
        const int offset = CaptionOffset(buildsQt, installedQt);
        if (offset == 0 || installed.size() != build.size())
            return Differences(installed, build);
        QImage outside = installed.copy();
        for (const QPushButton *button : {panel().StartButton, panel().ExitButton}) {
            const QRect area = CaptionArea(panel(), *button);
            const AssertionResult moved = CaptionMoved(installed, build, area, offset);
            if (!moved)
                return QString("the caption of %1 with Qt %2 against Qt %3: %4")
                    .arg(button->text(), installedQt, buildsQt, moved.message());
            for (int row = area.top(); row <= area.bottom(); ++row)
                for (int column = area.left(); column <= area.right(); ++column)
                    outside.setPixel(column, row, build.pixel(column, row));
        }
        return Differences(outside, build);
    }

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

TEST_P(CleanSystemTest, InstalledProgramShowsThePanelAndTheViewOfTheBuildsProgram)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram({Launcher(), {}}, Environment()));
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

    EXPECT_EQ(PanelDifferences(installed.panel, expected.panel), QString())
        << "the panel, drawn with Qt " << GetParam().QtVersion().toStdString()
        << " and, by the build's program, with Qt " << BuildsQtVersion().toStdString();
    EXPECT_EQ(Differences(installed.view, expected.view), QString()) << "the view";
}

// The installed program renders without any X server: no DISPLAY, and none
// to be found; the file, written inside the clean system, holds what the
// build's code draws.
TEST_P(CleanSystemTest, InstalledProgramRendersWithoutADisplay)
{
    const QString inRoot = "/tmp/quillmere-render-check.png";
    const QString onHost = GetParam().Root() + inRoot;
    QFile::remove(onHost);
    QProcess program;
    QProcessEnvironment environment;
    environment.insert("PATH", "/usr/bin:/bin");
    environment.insert("LANG", "C.UTF-8");
    program.setProcessEnvironment(environment);
    program.start(Launcher(),
                  {"--render", inRoot, "--alpha", "45", "--weight", "12=250", "--x1", "-200"});
    ASSERT_TRUE(program.waitForFinished(int(kPatience.count())));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(program.readAllStandardError()), "");
    ParameterEntries entries{.X1 = "-200", .Alpha = 45};
    entries.Weights[1][2] = 250;
    const QImage expected = plain::Rendering(entries).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(Differences(QImage(onHost).convertToFormat(QImage::Format_RGB32), expected),
              QString());
    QFile::remove(onHost);
}

// Runs a command in the installed system as its root user, as a program
// there runs it without a desktop session: its output, or why it failed.
QString RunInSystem(const CleanSystem &system, const QStringList &command)
{
    const QStringList inSystem =
        QStringList{"/usr/sbin/chroot",   system.Root(),  "/usr/bin/env", "-i",
                    "PATH=/usr/bin:/bin", "LANG=C.UTF-8", "HOME=/root"} +
        command;
    // As the launcher does: through sudo where the test is not root.
    const QStringList arguments = getuid() == 0 ? inSystem : QStringList{"sudo", "-n"} + inSystem;
    QProcess process;
    process.start(arguments.first(), arguments.mid(1));
    if (!process.waitForFinished(int(kPatience.count())) ||
        process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return "failed: " + QString::fromUtf8(process.readAllStandardError()).trimmed();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// In the installed system a scene file is of the program's type, by its name
// and, where its name says nothing, by its text, and the program's entry
// opens that type: as xdg-mime answers there without a desktop session
// (tests/install/make-clean-root.sh installs it after the package).
TEST_P(CleanSystemTest, SceneFilesAreOfTheProgramsTypeThatItsEntryOpens)
{
    const QString type = "application/x-quillmere-scene";
    for (const QString name : {"patch.quillmere", "patch"}) {
        const QString inRoot = "/tmp/" + name, onHost = GetParam().Root() + inRoot;
        QFile::remove(onHost);
        ASSERT_TRUE(QFile::copy(QUILLMERE_SAMPLE_SCENE, onHost)) << onHost.toStdString();
        EXPECT_EQ(RunInSystem(GetParam(), {"xdg-mime", "query", "filetype", inRoot}), type)
            << name.toStdString();
        QFile::remove(onHost);
    }
    EXPECT_EQ(RunInSystem(GetParam(), {"xdg-mime", "query", "default", type}),
              QUILLMERE_APP_ID ".desktop");
}

using named_cases::PrintTo;
INSTANTIATE_TEST_SUITE_P(Releases, CleanSystemTest, ::testing::ValuesIn(CleanSystems()), CaseName);

} // namespace
