// The panel's scene as a document: a scene file opened by name and by a drop
// onto either window, one step of the history; a file that is none refused
// with its message and the scene left as it is; the scene saved, Save then
// writing the same file, and a failed save shown and the file kept; the
// actions in both windows with their keys; the scene in a page's address
// opened as a file's, and on a page alone Copy Link, which gives the
// address of the scene on screen.
#include "app/SceneSession.h"
#include "app/SceneAddress.h"
#include "app/SceneFile.h"

#include "support/MenuEntries.h"
#include "support/PanelFixture.h"
#include "support/PlainScene.h"
#include "support/SceneEntries.h"
#include "support/ShownRedraws.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>
#include <vector>

namespace
{

// The texts are deliberately not in the form a number would be printed in: "-1.5e2" has an
// exponent and " -90" a space in front. A step that turned them into numbers and back would change
// them, and the comparisons with kScene would fail. The angles 45 and 12 come back in the file
// name proposed by Save As.
const ParameterEntries kScene = WithWeights(
    {{1, 2, 0}, {3, 0, 480}}, {.X1 = "-1.5e2", .X2 = "250", .Y1 = " -90", .Alpha = 45, .Beta = 12});

// Holds one session on the fixture's panel for each test, with its errors collected in a list in
// place of being shown, and a folder of its own for files. A class derived from it can make the
// session a page's by overriding the address.
class SceneSessionTest : public PanelFixture
{
protected:
    void SetUp() override
    {
        // The base comes first, because the session is built on the panel that it provides.
        PanelFixture::SetUp();
        // Built here and not in a constructor: a virtual call from the base's constructor would
        // not reach an override, and PageSceneSessionTest relies on its address being used.
        session_ = std::make_unique<SceneSession>(
            panel(), [this](const QString &text) { fileErrors.push_back(text); },
            PageAddressOfSession());
        ASSERT_TRUE(folder.isValid());
    }

    void TearDown() override
    {
        // The reverse of SetUp: the session goes before the base clears up what it was built on.
        session_.reset();
        PanelFixture::TearDown();
    }

    // Where the session is a page's, the page's address.
    virtual std::optional<QString> PageAddressOfSession() const { return std::nullopt; }

    // Valid from SetUp to TearDown, since the session exists only between them.
    SceneSession &session() { return *session_; }

    QString Path(const QString &name) const { return folder.filePath(name); }

    // Writes the scene into the test's folder and gives the full path, ready to be opened or
    // dropped.
    QString Written(const ParameterEntries &scene, const QString &name)
    {
        const QString path = Path(name);
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value; a failed
        // write is reported and the test goes on.
        EXPECT_EQ(WriteSceneFile(scene, path), std::nullopt);
        return path;
    }

    // The raw bytes, so a test can compare them with SceneText and not just with what the reader
    // makes of them.
    static QByteArray Contents(const QString &path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    // The picture a scene should give, drawn onto a start picture without the panel or the
    // session. Comparing it with the view's bitmap shows that the scene was really drawn and not
    // just stored.
    static QImage Plain(const ParameterEntries &scene)
    {
        QImage bitmap = plain::StartPicture();
        plain::Redraw(bitmap, scene);
        return bitmap;
    }

    // A drag of the data over the widget, then its drop; whether the widget
    // took it.
    static bool Dropped(QWidget *onto, const QMimeData &data)
    {
        // In the widget's own coordinates, as Qt's drag events expect.
        const QPoint at = onto->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(onto, &enter);
        // Qt offers a drop only where the drag was accepted, so a widget that turns the drag down
        // counts as not taking the file, and no drop is sent.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(onto, &drop);
        // Lets anything that the drop put off to the event loop run, so the caller sees the scene
        // as it is afterwards.
        QCoreApplication::processEvents();
        return drop.isAccepted();
    }

    // The caller owns the data and has to keep it until the drop is done, as the events hold just
    // a pointer to it.
    static std::unique_ptr<QMimeData> Files(const QList<QUrl> &urls)
    {
        auto data = std::make_unique<QMimeData>();
        data->setUrls(urls);
        return data;
    }

    QTemporaryDir folder;
    // The messages given to the session's error callback, oldest first. A test that looks at
    // several failures clears the list in between.
    std::vector<QString> fileErrors;

private:
    std::unique_ptr<SceneSession> session_;
};

TEST_F(SceneSessionTest, AnOpenedFileIsTheSceneDrawnOnceAndOneStep)
{
    const QString path = Written(kScene, "a.quillmere");
    // Made after the file is written and just before it is opened, so the count covers the opening
    // alone.
    ShownRedraws redraws(view());
    ASSERT_TRUE(session().Open(path));
    EXPECT_EQ(panel().CurrentScene(), kScene);
    // The entries are checked apart from the scene because the two can differ: a text that is
    // typed but not drawn is no part of the scene.
    EXPECT_EQ(panel().Entries(), kScene);
    // One redraw for the whole file, although the edges, the angles and two weights all change.
    EXPECT_EQ(redraws.Take(), 1);
    EXPECT_TRUE(bitmap() == Plain(kScene));
    EXPECT_EQ(session().FileName(), path);
    // One step on the stack means that a single undo must bring back all the values together,
    // which the next lines check.
    ASSERT_EQ(session().History().Stack().count(), 1);
    session().History().UndoAction()->trigger();
    EXPECT_EQ(panel().CurrentScene(), ParameterEntries{});
    EXPECT_TRUE(bitmap() == Plain({}));
    EXPECT_TRUE(fileErrors.empty());
}

TEST_F(SceneSessionTest, AFileThatIsNoSceneFileIsShownAndChangesNothing)
{
    // A good scene is opened first. Against the defaults, a scene left alone could not be told
    // from one that was reset.
    ASSERT_TRUE(session().Open(Written(kScene, "a.quillmere")));
    QFile bad(Path("notes.quillmere"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Well-formed JSON, so the refusal comes from its format and not from the parser.
    bad.write("{\"format\": \"something else\"}");
    // Closed before it is opened by the session, since bytes still in the QFile's buffer would not
    // be seen.
    bad.close();
    // One file that exists but holds no scene, and one that does not exist.
    for (const QString &name : {QString("notes.quillmere"), QString("missing.quillmere")}) {
        SCOPED_TRACE(name.toStdString());
        // Emptied for each file, so the size of 1 below counts this file's message alone.
        fileErrors.clear();
        const QImage before = Snapshot();
        ShownRedraws redraws(view());
        EXPECT_FALSE(session().Open(Path(name)));
        // The reader's own message, which names the file.
        ASSERT_EQ(fileErrors.size(), 1u);
        EXPECT_EQ(fileErrors.front(), ReadSceneFile(Path(name)).error);
        EXPECT_TRUE(fileErrors.front().contains(name)) << fileErrors.front().toStdString();
        EXPECT_EQ(panel().CurrentScene(), kScene);
        EXPECT_EQ(redraws.Take(), 0);
        EXPECT_TRUE(bitmap() == before);
        // Still the one step from the file opened at the start: a refused file adds none.
        EXPECT_EQ(session().History().Stack().count(), 1);
        // Save still writes the file opened last.
        EXPECT_EQ(session().FileName(), Path("a.quillmere"));
    }
}

// What the page's file picker hands over: a file's name and contents.
TEST_F(SceneSessionTest, OpenedContentsAreTheFilesSceneAndTheirNameSaveAsProposes)
{
    // No file of this name is in the folder; the scene comes from the bytes alone.
    ASSERT_TRUE(session().OpenContents("a.quillmere", SceneText(kScene)));
    EXPECT_EQ(panel().CurrentScene(), kScene);
    EXPECT_TRUE(bitmap() == Plain(kScene));
    EXPECT_EQ(session().History().Stack().count(), 1);
    // The bare name as it was handed over, without a folder in front.
    EXPECT_EQ(session().ProposedFileName(), "a.quillmere");
    // The right format in a version that the reader refuses, so the name "b.quillmere" must not
    // take the place of the one proposed so far.
    const QByteArray bad = "{\"format\": \"quillmere-scene\", \"version\": 2}";
    EXPECT_FALSE(session().OpenContents("b.quillmere", bad));
    ASSERT_EQ(fileErrors.size(), 1u);
    EXPECT_EQ(fileErrors.front(), ReadSceneContents(bad, "b.quillmere").error);
    EXPECT_EQ(panel().CurrentScene(), kScene);
    EXPECT_EQ(session().ProposedFileName(), "a.quillmere");
}

TEST_F(SceneSessionTest, TheSceneDrawnIsSavedAndSaveThenWritesTheSameFile)
{
    panel().SetScene(kScene);
    // Typed but not drawn: no part of the scene.
    panel().EditX2->setText("999");
    const QString path = Path("kept.quillmere");
    ASSERT_TRUE(session().SaveTo(path));
    // The right edge in the file is still 250, the one drawn last, and not the 999 in the box.
    EXPECT_EQ(Contents(path), SceneText(kScene));
    EXPECT_EQ(session().FileName(), path);
    // Turns the horizontal angle from 45 to 46. The redraw takes in the typed 999 as well, so the
    // next save must hold both changes.
    panel().StepAngles(1, 0);
    // Save is not given a name: it writes to the path that SaveTo kept, which is the file compared
    // below.
    session().SaveAction->trigger();
    ParameterEntries turned = kScene;
    turned.X2 = "999";
    turned.Alpha = 46;
    EXPECT_EQ(Contents(path), SceneText(turned));
    // Opened again, in a fresh panel's place: the same scene and picture.
    panel().SetScene({});
    ASSERT_TRUE(session().Open(path));
    EXPECT_EQ(panel().CurrentScene(), turned);
    EXPECT_TRUE(bitmap() == Plain(turned));
    EXPECT_TRUE(fileErrors.empty());
}

TEST_F(SceneSessionTest, AFailedSaveIsShownAndKeepsTheFileSaveWrites)
{
    const QString path = Written(kScene, "a.quillmere");
    ASSERT_TRUE(session().Open(path));
    // A folder already has the name, so no file can be written there.
    ASSERT_TRUE(QDir(folder.path()).mkdir("taken.quillmere"));
    // The scene now differs from the one in a.quillmere. Had the failed save fallen back to that
    // file, its contents would no longer be those of kScene.
    panel().StepAngles(0, 1);
    EXPECT_FALSE(session().SaveTo(Path("taken.quillmere")));
    ASSERT_EQ(fileErrors.size(), 1u);
    EXPECT_TRUE(fileErrors.front().contains("taken.quillmere")) << fileErrors.front().toStdString();
    EXPECT_EQ(session().FileName(), path);
    EXPECT_EQ(Contents(path), SceneText(kScene));
}

TEST_F(SceneSessionTest, SaveAsProposesTheFilesNameElseOneThatTellsTheAngles)
{
    panel().SetScene(kScene);
    // With no file yet, the name is made of the two angles, horizontal first, in the current
    // folder: 45 and 12 give surface-45-12.quillmere.
    EXPECT_EQ(session().ProposedFileName(), QDir::current().filePath("surface-45-12.quillmere"));
    ASSERT_TRUE(session().SaveTo(Path("b.quillmere")));
    // Once a file is saved, its full path is proposed, and the angles no longer matter.
    EXPECT_EQ(session().ProposedFileName(), Path("b.quillmere"));
}

TEST_F(SceneSessionTest, OneLocalFileDroppedOntoEitherWindowIsOpened)
{
    const QString path = Written(kScene, "dropped.quillmere");
    const std::unique_ptr<QMimeData> file = Files({QUrl::fromLocalFile(path)});
    // Over a box too, which would take a dropped text.
    for (QWidget *onto :
         {static_cast<QWidget *>(view().Image), static_cast<QWidget *>(panel().EditX1),
          static_cast<QWidget *>(&panel())}) {
        SCOPED_TRACE(onto->metaObject()->className());
        // Back to the defaults before each drop, so each widget has to open the file itself and
        // does not pass on the scene from the one before.
        panel().SetScene({});
        EXPECT_TRUE(Dropped(onto, *file));
        EXPECT_EQ(panel().CurrentScene(), kScene);
        EXPECT_TRUE(bitmap() == Plain(kScene));
    }
    // The box shows the scene's own left edge, "-1.5e2", and not the dropped file's address put in
    // as text.
    EXPECT_EQ(panel().EditX1->text(), QString::fromStdString(kScene.X1));
    EXPECT_TRUE(fileErrors.empty());
}

TEST_F(SceneSessionTest, TwoFilesOrARemoteOneAreNoDrop)
{
    // A good scene file, so the first case is refused for the number of files and not for what
    // they hold.
    const QString path = Written(kScene, "dropped.quillmere");
    const struct {
        const char *name;
        QList<QUrl> urls;
    } cases[] = {
        {"two files", {QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)}},
        {"a remote file", {QUrl("https://example.org/dropped.quillmere")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Dropped(view().Image, *Files(c.urls)));
        EXPECT_EQ(panel().CurrentScene(), ParameterEntries{});
    }
    // The same path alone is taken, which shows that the number of files was what stood in the way
    // above.
    EXPECT_EQ(DroppedFile(Files({QUrl::fromLocalFile(path)}).get()), path);
}

TEST_F(SceneSessionTest, TheActionsAndTheirKeysAreInBothWindows)
{
    const struct {
        QAction *action;
        QList<QKeySequence> keys;
    } cases[] = {
        {session().OpenAction, QKeySequence::keyBindings(QKeySequence::Open)},
        {session().SaveAction, QKeySequence::keyBindings(QKeySequence::Save)},
        // Everywhere, also where Qt's own list is empty.
        {session().SaveAsAction, QKeySequence::keyBindings(QKeySequence::SaveAs)
                                     << QKeySequence("Ctrl+Shift+S")},
        {session().History().UndoAction(), QKeySequence::keyBindings(QKeySequence::Undo)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.action->text().toStdString());
        // The platform's keys must be among the action's, which may have more.
        for (const QKeySequence &key : c.keys)
            EXPECT_TRUE(c.action->shortcuts().contains(key)) << key.toString().toStdString();
        // A shortcut of this kind works in the window that holds the action, so the action has to
        // be added to both windows, as the next two lines check.
        EXPECT_EQ(c.action->shortcutContext(), Qt::WindowShortcut);
        EXPECT_TRUE(panel().actions().contains(c.action));
        EXPECT_TRUE(view().actions().contains(c.action));
    }
    // Ctrl+S saves from the view window, where it saved the picture before.
    ASSERT_TRUE(session().SaveTo(Path("c.quillmere")));
    // The scene now differs from the saved file, so the comparison below holds only if the key
    // really wrote it again.
    panel().StepAngles(1, 0);
    view().activateWindow();
    // Shortcuts go to the active window, and activation may take a while, so the key is not sent
    // before it has happened.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view()));
    QTest::keyClick(view().Image, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ReadSceneFile(Path("c.quillmere")).entries, panel().CurrentScene());
}

TEST_F(SceneSessionTest, TheViewsContextMenuListsTheSceneActionsLast)
{
    const QStringList entries = MenuOpenedBy(
        view(), [&] { QTest::keyClick(view().Image, Qt::Key_F10, Qt::ShiftModifier); });
    // Guards the subtraction below, which would give a negative position in a shorter menu.
    ASSERT_GE(entries.size(), 6);
    EXPECT_EQ(entries.mid(entries.size() - 6),
              (QStringList{"", "Open Scene…", "Save Scene", "Save Scene As…", "Undo", "Redo"}));
    // The picture's own actions stay at the top, ahead of the scene's.
    EXPECT_EQ(entries.mid(0, 2), (QStringList{"Copy", "Save As…"}));
}

TEST_F(SceneSessionTest, TheSceneInAnAddressIsOpenedDrawnOnceAndOneStep)
{
    // Not the defaults and not kScene, so the undo at the end can tell a return to this scene from
    // any other outcome.
    const ParameterEntries opened = WithWeights({{0, 0, 50}});
    const QString path = Written(opened, "a.quillmere");
    ASSERT_TRUE(session().Open(path));
    ShownRedraws redraws(view());
    // The scene travels in the part after the #, which SceneFragment writes.
    ASSERT_TRUE(session().OpenAddress("http://127.0.0.1:8080/#" + SceneFragment(kScene)));
    EXPECT_EQ(panel().CurrentScene(), kScene);
    EXPECT_EQ(panel().Entries(), kScene);
    EXPECT_EQ(redraws.Take(), 1);
    EXPECT_TRUE(bitmap() == Plain(kScene));
    // One step for the file and one for the address, so a single undo leads back to the file's
    // scene.
    ASSERT_EQ(session().History().Stack().count(), 2);
    // Save still writes the file opened last.
    EXPECT_EQ(session().FileName(), path);
    session().History().UndoAction()->trigger();
    EXPECT_EQ(panel().CurrentScene(), opened);
    EXPECT_TRUE(fileErrors.empty());
}

TEST_F(SceneSessionTest, AnAddressWhoseSceneCannotBeReadIsShownAndChangesNothing)
{
    panel().SetScene(kScene);
    const QImage before = Snapshot();
    ShownRedraws redraws(view());
    // Has a version and a left edge but stops there, so the right edge is the first thing found
    // missing.
    const QString address = "http://127.0.0.1:8080/#v=1&left=-300";
    EXPECT_FALSE(session().OpenAddress(address));
    ASSERT_EQ(fileErrors.size(), 1u);
    // This address does carry a scene, though a broken one, so there is a reading to take the
    // message from.
    EXPECT_EQ(fileErrors.front(), ReadSceneAddress(address)->error);
    EXPECT_TRUE(fileErrors.front().endsWith(": 'right' is missing"))
        << fileErrors.front().toStdString();
    // An address without a scene is no error.
    fileErrors.clear();
    // OpenAddress answers false here as it does for a broken scene. The two are told apart by the
    // error list, which has to stay empty.
    for (const QString page : {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/#"})
        EXPECT_FALSE(session().OpenAddress(page)) << page.toStdString();
    EXPECT_TRUE(fileErrors.empty());
    EXPECT_EQ(panel().CurrentScene(), kScene);
    EXPECT_EQ(redraws.Take(), 0);
    EXPECT_TRUE(bitmap() == before);
}

TEST_F(SceneSessionTest, CopyLinkIsAPagesAlone)
{
    EXPECT_EQ(session().CopyLinkAction, nullptr);
    // Both windows are searched by the action's text, so one added without setting CopyLinkAction
    // would be found too. The & marks the key letter and belongs to the text.
    for (const QWidget *window :
         {static_cast<QWidget *>(&panel()), static_cast<QWidget *>(&view())})
        for (const QAction *action : window->actions())
            EXPECT_NE(action->text(), "Copy &Link");
}

// Has a query, which the link must keep, and an old scene after the #, which the new one must
// replace.
const QString kPageAddress = "https://example.org/quillmere/?lang=en#v=1&left=old";

// The same fixture with a session that belongs to a page; the address is the one thing that
// differs.
class PageSceneSessionTest : public SceneSessionTest
{
protected:
    std::optional<QString> PageAddressOfSession() const override { return kPageAddress; }
};

// The scene as the panel holds it, which the texts typed since join only
// once they are drawn.
TEST_F(PageSceneSessionTest, CopyLinkGivesTheAddressOfTheSceneOnScreen)
{
    panel().SetScene(kScene);
    panel().EditX2->setText("999");
    session().CopyLinkAction->trigger();
    const QString link = QGuiApplication::clipboard()->text();
    // The query is still there, the old part after the # is gone, and the right edge is 250, not
    // the typed 999.
    EXPECT_EQ(link.toStdString(),
              ("https://example.org/quillmere/?lang=en#" + SceneFragment(kScene)).toStdString());
    // The redraw takes the typed 999 into the scene and turns the angle to 46, so the second link
    // must differ from the first in both.
    panel().StepAngles(1, 0);
    session().CopyLinkAction->trigger();
    ParameterEntries turned = kScene;
    turned.X2 = "999";
    turned.Alpha = 46;
    EXPECT_EQ(QGuiApplication::clipboard()->text(), SceneLink(kPageAddress, turned));
    // Opened again, in a fresh page's place: the same scene and picture.
    panel().SetScene({});
    // The link is opened as it came from the clipboard, so the whole way from scene to address and
    // back is covered.
    ASSERT_TRUE(session().OpenAddress(QGuiApplication::clipboard()->text()));
    EXPECT_EQ(panel().CurrentScene(), turned);
    EXPECT_TRUE(bitmap() == Plain(turned));
    EXPECT_TRUE(fileErrors.empty());
}

TEST_F(PageSceneSessionTest, CopyLinkHasItsKeyInBothWindows)
{
    QAction *copyLink = session().CopyLinkAction;
    // A null action ends the test here, before the lines below use it.
    ASSERT_NE(copyLink, nullptr);
    EXPECT_EQ(copyLink->text(), "Copy &Link");
    // The whole list is compared, so this key must be the action's only one.
    EXPECT_EQ(copyLink->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+Shift+L")});
    EXPECT_EQ(copyLink->shortcutContext(), Qt::WindowShortcut);
    EXPECT_TRUE(panel().actions().contains(copyLink));
    EXPECT_TRUE(view().actions().contains(copyLink));
    panel().SetScene(kScene);
    // Emptied, so the link found below can come from this key press alone.
    QGuiApplication::clipboard()->clear();
    view().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view()));
    QTest::keyClick(view().Image, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), SceneLink(kPageAddress, kScene));
}

TEST_F(PageSceneSessionTest, TheViewsContextMenuListsCopyLinkWithTheSceneActions)
{
    const QStringList entries = MenuOpenedBy(
        view(), [&] { QTest::keyClick(view().Image, Qt::Key_F10, Qt::ShiftModifier); });
    ASSERT_GE(entries.size(), 7);
    // Copy Link stands between the saving actions and Undo, and the other entries keep their
    // order. The menu's texts are compared without the & that the action's own text has.
    EXPECT_EQ(entries.mid(entries.size() - 7),
              (QStringList{"", "Open Scene…", "Save Scene", "Save Scene As…", "Copy Link", "Undo",
                           "Redo"}));
}

} // namespace
