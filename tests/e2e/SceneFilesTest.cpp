// Scene files and undo in the real program, as a user works with them: a
// file named on the command line opened at start, a file that is none shown
// in the error box, the scene saved through the dialog and opened again, and
// Ctrl+Z and Ctrl+Shift+Z through a chain of typing, stepping, dragging and
// zooming, in both windows. Every picture must be what --render --scene draws
// from the same file, or from a file of the same state.

#include "e2e/support/RealWindowFixture.h"

#include "app/SceneFile.h"
#include "support/NamedCases.h"
#include "support/SceneEntries.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <vector>

namespace
{

const ParameterEntries kScene =
    WithWeights({{1, 1, 300}, {2, 3, 20}},
                {.X1 = "-250", .X2 = "3.5e2", .Y1 = "-200", .Alpha = 40, .Beta = 15});

class SceneFiles : public RealWindowFixture, public ::testing::WithParamInterface<Desktop>
{
protected:
    Desktop Where() const override { return GetParam(); }

    QString InScratch(const QString &name) const { return scratch_.filePath(name); }

    QString InProgramFolder(const QString &name) const
    {
        return QDir(screen_->WorkingDirectory()).filePath(name);
    }

    // A file of the scene in the scratch folder.
    QString Written(const ParameterEntries &scene, const QString &name) const
    {
        const QString path = InScratch(name);
        EXPECT_EQ(WriteSceneFile(scene, path), std::nullopt) << path.toStdString();
        return path;
    }

    // Waits until the view shows what --render --scene draws from the file.
    AssertionResult ShowsTheRenderingOf(const QString &sceneFile)
    {
        const QString picture = InScratch("rendered.png");
        QFile::remove(picture);
        const Command render =
            BuiltProgram(QUILLMERE_PROGRAM, {"--render", picture, "--scene", sceneFile});
        QProcess program;
        program.start(render.program, render.arguments);
        if (!program.waitForFinished(int(kPatience.count())) || program.exitCode() != 0)
            return AssertionFailure()
                   << "--render --scene " << sceneFile.toStdString()
                   << " drew nothing: " << program.readAllStandardError().toStdString();
        return ShowsPicture(QImage(picture)
                                .copy(QRect(QPoint(0, 0), VisibleImageOnScreen().size()))
                                .convertToFormat(QImage::Format_RGB32));
    }

    // The program's scene, which the in-process panel's mirrors, is drawn as
    // --render --scene draws it; the state is kept.
    AssertionResult ShowsAndKeeps()
    {
        const QString file =
            Written(panel().CurrentScene(), QString("state-%1.quillmere").arg(states_.size()));
        states_.push_back(file);
        return ShowsTheRenderingOf(file);
    }

    AssertionResult DialogHasKeyboard(const QString &title, const TopLevelWindow &owner,
                                      TopLevelWindow &dialog)
    {
        if (AssertionResult found = FindWindow(title, owner, dialog); !found)
            return found;
        return HasKeyboard(dialog);
    }

    // Types a name into the dialog open over owner and accepts it.
    AssertionResult ChooseInDialog(const QString &keys, const QString &title,
                                   const TopLevelWindow &owner, const QString &name)
    {
        TopLevelWindow dialog;
        if (AssertionResult pressed = Press(keys); !pressed)
            return pressed;
        if (AssertionResult focused = DialogHasKeyboard(title, owner, dialog); !focused)
            return focused;
        if (AssertionResult selected = Press("ctrl+a"); !selected)
            return selected;
        if (AssertionResult typed = Type(name); !typed)
            return typed;
        if (AssertionResult accepted = Press("Return"); !accepted)
            return accepted;
        if (WaitUntil([&] { return !x().IsViewable(dialog.id); }))
            return AssertionSuccess();
        return AssertionFailure() << "\"" << title.toStdString() << "\" stayed open";
    }

    // At start the box stands over whichever window is active by then, or
    // over none where the window system has not made one active yet.
    AssertionResult FindErrorBoxOfAnyOwner(TopLevelWindow &box) const
    {
        const auto seen = [&] {
            for (const TopLevelWindow &window : x().ViewableWindows())
                if (window.title == kErrorBoxTitle) {
                    box = window;
                    return true;
                }
            return false;
        };
        if (WaitUntil(seen))
            return AssertionSuccess();
        return AssertionFailure() << "no error box appeared";
    }

    QPoint OnScreen(QPoint imagePoint) const
    {
        return VisibleImageOnScreen().topLeft() + imagePoint;
    }

    // The scene files of the states kept, the first first.
    std::vector<QString> states_;
    QTemporaryDir scratch_;
};

// Started with a file named on the command line.
class SceneFileOnTheCommandLine : public SceneFiles
{
protected:
    Command ProgramCommand() const override
    {
        return BuiltProgram(QUILLMERE_PROGRAM, {FileArgument()});
    }

    virtual QString FileArgument() const { return Written(kScene, "given.quillmere"); }
};

TEST_P(SceneFileOnTheCommandLine, IsOpenedAtStart)
{
    ASSERT_TRUE(ShowsTheRenderingOf(InScratch("given.quillmere")));
    panel().SetScene(kScene);
    for (QWidget *control :
         {static_cast<QWidget *>(panel().EditX1), static_cast<QWidget *>(panel().EditX2),
          static_cast<QWidget *>(panel().EditY2),
          static_cast<QWidget *>(panel().HorizontalAngleEdit),
          static_cast<QWidget *>(&WeightBox(1, 1))})
        EXPECT_TRUE(LooksAsInProcess(*control)) << control->accessibleName().toStdString();
    EXPECT_EQ(ErrorOutput(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Desktops, SceneFileOnTheCommandLine,
                         ::testing::Values(Desktop::Bare, Desktop::WindowManager), PrintedName);

class NoSceneFileOnTheCommandLine : public SceneFileOnTheCommandLine
{
protected:
    QString FileArgument() const override
    {
        const QString path = InScratch("notes.quillmere");
        QFile notes(path);
        EXPECT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("shopping: bread, milk\n");
        return path;
    }
};

TEST_P(NoSceneFileOnTheCommandLine, IsShownAndTheProgramStartsWithTheStoredScene)
{
    const QString message = ReadSceneFile(InScratch("notes.quillmere")).error;
    ASSERT_TRUE(message.contains("notes.quillmere")) << message.toStdString();
    TopLevelWindow box;
    ASSERT_TRUE(FindErrorBoxOfAnyOwner(box));
    ASSERT_TRUE(ReportsErrors({message}));
    ASSERT_TRUE(DismissWithReturn(box));
    // Nothing was drawn, and Start draws the stored scene.
    ASSERT_TRUE(ShowsPicture(WhiteImage()));
    ASSERT_TRUE(Click(*panel().StartButton));
    ASSERT_TRUE(ShowsTheRenderingOf(Written({}, "stored.quillmere")));
}

INSTANTIATE_TEST_SUITE_P(Desktops, NoSceneFileOnTheCommandLine,
                         ::testing::Values(Desktop::Bare, Desktop::WindowManager), PrintedName);

TEST_P(SceneFiles, ASceneSavedAsIsOpenedAgainAndSaveWritesItAgain)
{
    ASSERT_TRUE(ClickToType(WeightBox(1, 1)));
    ASSERT_NO_FATAL_FAILURE(TypeWeightKeyByKey(1, 1, "300"));
    // Save As, under the name typed, in the program's folder where the
    // dialog opens.
    ASSERT_TRUE(ChooseInDialog("ctrl+shift+s", "Save scene as…", panel_, "kept.quillmere"));
    const QString kept = InProgramFolder("kept.quillmere");
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(kept); }));
    EXPECT_EQ(ReadSceneFile(kept).entries, panel().CurrentScene());
    ASSERT_TRUE(ShowsTheRenderingOf(kept));
    // Another scene, then the file opened again, from the view window.
    ASSERT_TRUE(TypeOver(WeightBox(2, 2), "40"));
    SetWeight(2, 2, 40);
    ASSERT_TRUE(ShowsPicture(ShownRendering()));
    ASSERT_TRUE(ClickOnScreen(OnScreen({400, 450})));
    ASSERT_TRUE(HasKeyboard(view_));
    ASSERT_TRUE(ChooseInDialog("ctrl+o", "Open scene", view_, "kept.quillmere"));
    ASSERT_TRUE(ShowsTheRenderingOf(kept));
    // Save writes the file opened, without a dialog.
    const ParameterEntries opened = *ReadSceneFile(kept).entries;
    ASSERT_TRUE(Press("Right"));
    ASSERT_TRUE(Press("ctrl+s"));
    ASSERT_TRUE(WaitUntil([&] { return ReadSceneFile(kept).entries != opened; }));
    EXPECT_EQ(ReadSceneFile(kept).entries->Alpha, opened.Alpha + 1);
    EXPECT_TRUE(ShowsTheRenderingOf(kept));
    EXPECT_EQ(ErrorOutput(), QStringList());
}

TEST_P(SceneFiles, CtrlZAndCtrlShiftZWalkTheChainOfChangesInBothWindows)
{
    ASSERT_TRUE(Click(*panel().StartButton));
    panel().Redraw();
    ASSERT_TRUE(ShowsAndKeeps());
    // Typing, a key at a time: a step each.
    ASSERT_TRUE(ClickToType(WeightBox(1, 1)));
    ASSERT_TRUE(Press("ctrl+a"));
    for (const char *typed : {"3", "35"}) {
        ASSERT_TRUE(Type(QString(typed).right(1)));
        SetWeight(1, 1, QString(typed).toInt());
        ASSERT_TRUE(ShowsAndKeeps()) << typed;
    }
    // A spin edit's step.
    ASSERT_TRUE(ClickToType(*panel().HorizontalAngleEdit));
    ASSERT_TRUE(Press("Up"));
    QTest::keyClick(panel().HorizontalAngleEdit, Qt::Key_Up);
    ASSERT_TRUE(ShowsAndKeeps());
    // A drag of many moves: one step.
    QList<QPoint> path;
    for (int k = 1; k <= 20; ++k)
        path << OnScreen(QPoint(250, 250) + k * QPoint(-1, 1));
    ASSERT_TRUE(Done(screen_->Input().Drag(OnScreen({250, 250}), path)));
    panel().TurnByDrag(-20, 20);
    ASSERT_TRUE(ShowsAndKeeps());
    // A notch of the wheel.
    ASSERT_TRUE(Done(screen_->Input().Wheel(OnScreen({120, 400}), 1)));
    panel().ZoomAbout(1, {120, 400});
    ASSERT_TRUE(ShowsAndKeeps());
    // Back through every state, from the view, which the drag gave the
    // keyboard, and then from the panel's box; then forward again.
    ASSERT_TRUE(HasKeyboard(view_));
    for (size_t k = states_.size() - 1; k-- > 0;) {
        if (k == 1) {
            ASSERT_TRUE(ClickToType(WeightBox(0, 0)));
        }
        ASSERT_TRUE(Press("ctrl+z"));
        ASSERT_TRUE(ShowsTheRenderingOf(states_[k])) << "undone to state " << k;
    }
    for (size_t k = 1; k < states_.size(); ++k) {
        ASSERT_TRUE(Press("ctrl+shift+z"));
        ASSERT_TRUE(ShowsTheRenderingOf(states_[k])) << "redone to state " << k;
    }
    EXPECT_EQ(ErrorOutput(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Desktops, SceneFiles,
                         ::testing::Values(Desktop::Bare, Desktop::WindowManager), PrintedName);

} // namespace
