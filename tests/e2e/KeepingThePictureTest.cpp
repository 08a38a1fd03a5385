// Keeping the picture, as a user does it on the real program: copying it with
// Ctrl+C and reading the clipboard from another program, saving it with Ctrl+E
// through the dialog driven from the keyboard, the context menu reached by
// keyboard and mouse, a save that fails, and the --render command, whose file
// must show what the window shows after the same values are typed and Start
// is pressed.

#include "e2e/support/Clipboard.h"
#include "e2e/support/RealWindowFixture.h"

#include "support/FaultTexts.h"
#include "support/NamedCases.h"
#include "support/QuietPanel.h"
#include "support/SceneEntries.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

namespace
{

const QString kSaveDialogTitle = "Save picture as…";

QImage AsRgb32(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

class KeepingThePicture : public RealWindowFixture, public ::testing::WithParamInterface<Desktop>
{
protected:
    Desktop Where() const override { return GetParam(); }

    QImage Bitmap() { return AsRgb32(PlainBitmap()); }

    // Start, here and in the program, until the program shows the scene.
    AssertionResult DrawTheStoredScene()
    {
        if (AssertionResult clicked = Click(*panel().StartButton); !clicked)
            return clicked;
        panel().Redraw();
        return ShowsPicture(ShownRendering());
    }

    // A click on the picture makes the view window the one that takes keys.
    AssertionResult ActivateTheView()
    {
        if (AssertionResult clicked = ClickOnScreen(view_.geometry.topLeft() + QPoint(400, 450));
            !clicked)
            return clicked;
        return HasKeyboard(view_);
    }

    AssertionResult ClipboardHoldsTheBitmap()
    {
        QImage held;
        if (WaitUntil([&] { return (held = ClipboardImage(screen_->DisplayName())) == Bitmap(); }))
            return AssertionSuccess();
        return AssertionFailure() << "the clipboard: " << Differences(held, Bitmap()).toStdString();
    }

    // Waits until the file holds exactly the bitmap's pixels.
    AssertionResult FileHoldsTheBitmap(const QString &path)
    {
        QImage held;
        if (WaitUntil([&] { return (held = AsRgb32(QImage(path))) == Bitmap(); }))
            return AssertionSuccess();
        return AssertionFailure() << path.toStdString() << ": "
                                  << Differences(held, Bitmap()).toStdString();
    }

    QString InProgramFolder(const QString &name) const
    {
        return QDir(screen_->WorkingDirectory()).filePath(name);
    }

    AssertionResult OpenTheSaveDialog(TopLevelWindow &dialog)
    {
        if (AssertionResult pressed = Press("ctrl+e"); !pressed)
            return pressed;
        if (AssertionResult found = FindWindow(kSaveDialogTitle, view_, dialog); !found)
            return found;
        return HasKeyboard(dialog);
    }

    AssertionResult Closes(const TopLevelWindow &window)
    {
        if (WaitUntil([&] { return !x().IsViewable(window.id); }))
            return AssertionSuccess();
        return AssertionFailure() << "\"" << window.title.toStdString() << "\" stayed open";
    }
};

TEST_P(KeepingThePicture, CtrlCCopiesExactlyTheBitmap)
{
    ASSERT_TRUE(DrawTheStoredScene());
    ASSERT_TRUE(ActivateTheView());
    ASSERT_TRUE(Press("ctrl+c"));
    EXPECT_TRUE(ClipboardHoldsTheBitmap());
}

TEST_P(KeepingThePicture, CtrlESavesUnderTheProposedNameOrTheOneTyped)
{
    ASSERT_TRUE(DrawTheStoredScene());
    ASSERT_TRUE(ActivateTheView());
    TopLevelWindow dialog;
    // The proposal, in the program's working folder, tells the angles.
    ASSERT_TRUE(OpenTheSaveDialog(dialog));
    ASSERT_TRUE(Press("Return"));
    ASSERT_TRUE(Closes(dialog));
    EXPECT_TRUE(FileHoldsTheBitmap(InProgramFolder("surface-20-30.png")));
    // A BMP, by the name typed.
    ASSERT_TRUE(OpenTheSaveDialog(dialog));
    ASSERT_TRUE(Press("ctrl+a"));
    ASSERT_TRUE(Type("kept.bmp"));
    ASSERT_TRUE(Press("Return"));
    ASSERT_TRUE(Closes(dialog));
    EXPECT_TRUE(FileHoldsTheBitmap(InProgramFolder("kept.bmp")));
    EXPECT_EQ(ErrorOutput(), QStringList());
}

TEST_P(KeepingThePicture, TheContextMenuIsReachedByKeysAndByTheRightButton)
{
    ASSERT_TRUE(DrawTheStoredScene());
    ASSERT_TRUE(ActivateTheView());
    // The Menu key, then its first entry: Copy.
    ASSERT_TRUE(Press("Menu"));
    ASSERT_TRUE(Press("Down Return"));
    EXPECT_TRUE(ClipboardHoldsTheBitmap());
    // Shift+F10, then its second entry: Save As.
    TopLevelWindow dialog;
    ASSERT_TRUE(Press("shift+F10"));
    ASSERT_TRUE(Press("Down Down Return"));
    ASSERT_TRUE(FindWindow(kSaveDialogTitle, view_, dialog));
    ASSERT_TRUE(HasKeyboard(dialog));
    ASSERT_TRUE(Press("Escape"));
    ASSERT_TRUE(Closes(dialog));
    // The right button on the picture, and Copy again over a new picture.
    SetWeight(1, 1, 300);
    ASSERT_TRUE(TypeOver(WeightBox(1, 1), "300"));
    ASSERT_TRUE(ShowsPicture(ShownRendering()));
    ASSERT_TRUE(ClickOnScreen(view_.geometry.topLeft() + QPoint(60, 60), 3));
    ASSERT_TRUE(Press("Down Return"));
    EXPECT_TRUE(ClipboardHoldsTheBitmap());
    EXPECT_EQ(ErrorOutput(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Desktops, KeepingThePicture,
                         ::testing::Values(Desktop::Bare, Desktop::WindowManager), PrintedName);

// Root may write anywhere; the program is started without that power, so that
// a folder without write permission is one for it too.
class SavingIntoALockedFolder : public KeepingThePicture
{
protected:
    Command ProgramCommand() const override
    {
        const Command program = KeepingThePicture::ProgramCommand();
        if (geteuid() != 0)
            return program;
        return {"setpriv", QStringList{"--bounding-set=-dac_override,-dac_read_search,-fowner",
                                       "--", program.program} +
                               program.arguments};
    }
};

TEST_P(SavingIntoALockedFolder, ShowsWhyLeavesNothingAndGoesOn)
{
    const QString locked = InProgramFolder("locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner |
                                                  QFile::ReadGroup | QFile::ExeGroup |
                                                  QFile::ReadOther | QFile::ExeOther));
    ASSERT_TRUE(DrawTheStoredScene());
    ASSERT_TRUE(ActivateTheView());
    TopLevelWindow dialog, message;
    ASSERT_TRUE(OpenTheSaveDialog(dialog));
    ASSERT_TRUE(Press("ctrl+a"));
    ASSERT_TRUE(Type("locked/picture.png"));
    ASSERT_TRUE(Press("Return"));
    ASSERT_TRUE(FindWindow(kErrorBoxTitle, view_, message));
    EXPECT_TRUE(QDir(locked).isEmpty());
    ASSERT_TRUE(HasKeyboard(message));
    ASSERT_TRUE(Press("Return"));
    ASSERT_TRUE(Closes(message));
    EXPECT_TRUE(QDir(locked).isEmpty());
    // The program goes on drawing.
    SetWeight(2, 2, 40);
    ASSERT_TRUE(TypeOver(WeightBox(2, 2), "40"));
    EXPECT_TRUE(ShowsPicture(ShownRendering()));
    EXPECT_EQ(ErrorOutput(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Desktops, SavingIntoALockedFolder,
                         ::testing::Values(Desktop::Bare, Desktop::WindowManager), PrintedName);

// Values typed into the window, then Start, against --render with the same
// values: the same picture, the same error text, and status 1 exactly when
// the window reports an error.
struct RenderCase {
    const char *name;
    ParameterEntries entries; // what differs from the stored values is typed and given
    QString error;            // empty when the redraw runs to its end
};

// The options of --render for what differs from the stored values.
QStringList RenderOptions(const ParameterEntries &entries)
{
    const ParameterEntries stored;
    QStringList options;
    const auto give = [&](const char *option, const std::string &value, const std::string &was) {
        if (value != was)
            options << option << QString::fromStdString(value);
    };
    give("--x1", entries.X1, stored.X1);
    give("--x2", entries.X2, stored.X2);
    give("--y1", entries.Y1, stored.Y1);
    give("--alpha", std::to_string(entries.Alpha), std::to_string(stored.Alpha));
    give("--beta", std::to_string(entries.Beta), std::to_string(stored.Beta));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (entries.Weights[i][j] != stored.Weights[i][j])
                options << "--weight"
                        << QString("%1%2=%3").arg(i).arg(j).arg(entries.Weights[i][j]);
    return options;
}

using named_cases::PrintTo;

class RenderedLikeTheWindow : public RealWindowFixture,
                              public ::testing::WithParamInterface<RenderCase>
{
protected:
    // Types every entry that differs from what the panel holds and leaves the
    // control, dismissing the error boxes that redraws or the top edge raise
    // on the way, as a user would.
    AssertionResult TypeEntries(const PanelEntries &entries)
    {
        const PanelEntries stored;
        const auto typeInto = [&](QWidget &control, const QString &text, const QString &now) {
            if (text == now)
                return AssertionSuccess();
            if (AssertionResult typed = TypeOver(control, text); !typed)
                return typed;
            if (AssertionResult left = Press("Tab"); !left)
                return left;
            return DismissNewErrorBoxes();
        };
        const std::pair<QWidget *, std::pair<QString, QString>> controls[] = {
            {panel().EditX1, {entries.x1, stored.x1}},
            {panel().EditX2, {entries.x2, stored.x2}},
            {panel().EditY1, {entries.y1, stored.y1}},
            {panel().HorizontalAngleEdit, {entries.alpha, stored.alpha}},
            {panel().VerticalAngleEdit, {entries.beta, stored.beta}},
        };
        for (const auto &[control, texts] : controls)
            if (AssertionResult typed = typeInto(*control, texts.first, texts.second); !typed)
                return typed;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                if (AssertionResult typed =
                        typeInto(WeightBox(i, j), entries.weights[i][j], stored.weights[i][j]);
                    !typed)
                    return typed;
        return AssertionSuccess();
    }

    // Waits until the program has handled the input sent before, and
    // dismisses the error boxes it raised. The program's Start button, the
    // only one that never has the keyboard focus here (Tab leads from the
    // last edge to Exit), shows so: the in-process one is made to look the
    // same.
    AssertionResult DismissNewErrorBoxes()
    {
        const auto reported = [&] { return ErrorOutput().size() > dismissed_; };
        panel().StartButton->clearFocus();
        while (true) {
            if (AssertionResult handled = PanelHasHandledInput(*panel().StartButton, reported);
                !handled)
                return handled;
            if (!reported())
                return AssertionSuccess();
            TopLevelWindow box;
            if (AssertionResult found = FindErrorBox(box); !found)
                return found;
            if (AssertionResult dismissed = DismissWithReturn(box); !dismissed)
                return dismissed;
            ++dismissed_;
        }
    }

    struct Rendered {
        int exitCode = -1;
        QString errors;
        QImage picture;
    };

    Rendered Render(const QStringList &options)
    {
        const QString file = scratch_.filePath("rendered.png");
        QFile::remove(file);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DISPLAY");
        program.setProcessEnvironment(environment);
        const Command render =
            BuiltProgram(QUILLMERE_PROGRAM, QStringList{"--render", file} + options);
        program.start(render.program, render.arguments);
        if (!program.waitForFinished(int(kPatience.count())))
            return {};
        return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
                QString::fromUtf8(program.readAllStandardError()), QImage(file)};
    }

    QTemporaryDir scratch_;
    qsizetype dismissed_ = 0;
};

TEST_P(RenderedLikeTheWindow, ShowsWhatStartShowsAndSaysWhatItSays)
{
    const RenderCase &c = GetParam();
    ASSERT_TRUE(scratch_.isValid());
    const PanelEntries typed = AsTexts(c.entries);
    ASSERT_TRUE(TypeEntries(typed));
    const qsizetype before = ErrorOutput().size();
    ASSERT_TRUE(Click(*panel().StartButton));
    if (!c.error.isEmpty()) {
        // The box stands over the middle of the screen, and of the view.
        TopLevelWindow box;
        ASSERT_TRUE(FindErrorBox(box));
        ASSERT_TRUE(WaitUntil([&] { return ErrorOutput().size() > before; }));
        EXPECT_EQ(ErrorOutput().mid(before), QStringList{c.error});
        ASSERT_TRUE(DismissWithReturn(box));
    } else {
        // Once the panel has handled the input after the click: an error
        // box would have kept it from the panel.
        EXPECT_TRUE(PanelHasHandledInput());
        EXPECT_EQ(ErrorOutput().size(), before);
    }
    EnterQuietly(panel(), typed);
    panel().Redraw();
    ASSERT_TRUE(ShowsPicture(ShownRendering()));

    const QStringList options = RenderOptions(c.entries);
    const Rendered whole = Render(options);
    EXPECT_EQ(whole.exitCode, !c.error.isEmpty() ? 1 : 0);
    EXPECT_EQ(whole.errors, !c.error.isEmpty() ? c.error + "\n" : QString());
    const Rendered drawn = !c.error.isEmpty() ? Render(options + QStringList{"--partial"}) : whole;
    ASSERT_FALSE(drawn.picture.isNull()) << "no picture written";
    EXPECT_EQ(drawn.picture.size(), QSize(500, 505));
    // The window shows the picture but for its last row and column, which
    // the frame covers.
    const QImage shown = AsRgb32(drawn.picture.copy(QRect(QPoint(0, 0), VisibleImage().size())));
    EXPECT_TRUE(ShowsPicture(shown));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderedLikeTheWindow,
    ::testing::Values(
        RenderCase{"StoredValues", {}, ""},
        RenderCase{"AnotherWindowAnglesAndWeights",
                   WithWeights({{1, 1, 350}, {3, 2, 0}},
                               {.X1 = "-120", .X2 = "80.5", .Y1 = "-90", .Alpha = 65, .Beta = 10}),
                   ""},
        RenderCase{"EqualEdges", {.X1 = "300"}, kDivisionByZeroText},
        RenderCase{"AZeroFirstWeight", WithWeights({{0, 0, 0}}), kInvalidOperationText},
        RenderCase{"AnEdgeBeyondTheDoubles", {.X2 = "1e400"}, kOverflowText}),
    CaseName);

} // namespace
