/*
 * Moves the panel's scene to and from files, page addresses, the clipboard and drops. Whatever its
 * source, a scene arrives as a SceneReading, and the panel changes only when that reading holds
 * entries; otherwise its error goes to showError_. Saving takes the panel's current scene and
 * writes it to a path or, on a page, offers it as a download. fileName_ links the two directions:
 * a successful opening or saving of a file sets it, and later saves and the dialogs start from it.
 */
#include "app/SceneSession.h"

#include "app/SceneAddress.h"
#include "app/SceneFile.h"
#include "toolkit/PageFiles.h"
#include "toolkit/StandardKeys.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

namespace
{

const QString kAllFilesFilter = "All files (*)";

} // namespace

SceneSession::SceneSession(ControlPanel &panel, ErrorDisplay showError,
                           std::optional<QString> pageAddress)
    : panel_(panel), showError_(std::move(showError)), history_(panel),
      pageAddress_(std::move(pageAddress))
{
    OpenAction = MakeAction("O&pen Scene…", QKeySequence::keyBindings(QKeySequence::Open),
                            &SceneSession::OpenWithDialog);
    SaveAction = MakeAction("Save Sce&ne", QKeySequence::keyBindings(QKeySequence::Save),
                            &SceneSession::Save);
    SaveAsAction = MakeAction(
        "Save Scene &As…", StandardKeysWith(QKeySequence::SaveAs, Qt::CTRL | Qt::SHIFT | Qt::Key_S),
        &SceneSession::SaveAsWithDialog);
    QList<QAction *> sceneActions{OpenAction, SaveAction, SaveAsAction};
    // CopyLink dereferences pageAddress_ unchecked, so its action exists only where there is an
    // address.
    if (pageAddress_) {
        // L for link; the browsers keep Ctrl+L for their address bar.
        CopyLinkAction = MakeAction("Copy &Link", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L)},
                                    &SceneSession::CopyLink);
        sceneActions << CopyLinkAction;
    }
    sceneActions << history_.UndoAction() << history_.RedoAction();
    panel.View().Actions->AddToMenu(sceneActions);
    // Qt delivers a drag only to a widget that accepts drops, itself or through a parent, so
    // without this the filter below would see none over the rest of the windows.
    for (QWidget *window : {static_cast<QWidget *>(&panel), static_cast<QWidget *>(&panel.View())})
        window->setAcceptDrops(true);
    // Before the boxes, which take a dropped text.
    qApp->installEventFilter(this);
}

SceneSession::~SceneSession()
{
    qApp->removeEventFilter(this);
}

QAction *SceneSession::MakeAction(const QString &text, const QList<QKeySequence> &keys,
                                  void (SceneSession::*run)())
{
    auto *action = new QAction(text, this);
    action->setShortcuts(keys);
    // Such a shortcut works only while a window holding the action is active, hence the adding to
    // both windows.
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, run);
    AddToBothWindows(action);
    return action;
}

void SceneSession::AddToBothWindows(QAction *action)
{
    panel_.addAction(action);
    panel_.View().addAction(action);
}

bool SceneSession::Open(const QString &fileName)
{
    return Take(ReadSceneFile(fileName), fileName);
}

bool SceneSession::OpenContents(const QString &fileName, const QByteArray &contents)
{
    return Take(ReadSceneContents(contents, fileName), fileName);
}

bool SceneSession::Take(const SceneReading &reading, const QString &fileName)
{
    // Tested before either change, so a failed reading leaves both the scene and the file that
    // Save writes as they were.
    if (!reading.entries) {
        showError_(reading.error);
        return false;
    }
    fileName_ = fileName;
    panel_.SetScene(*reading.entries);
    return true;
}

bool SceneSession::OpenAddress(const QString &address)
{
    const std::optional<SceneReading> reading = ReadSceneAddress(address);
    // No reading at all means the address holds no scene, which is no error and stays silent; a
    // reading without entries is a scene that failed and is shown.
    if (!reading)
        return false;
    if (!reading->entries) {
        showError_(reading->error);
        return false;
    }
    panel_.SetScene(*reading->entries);
    return true;
}

void SceneSession::CopyLink()
{
    QApplication::clipboard()->setText(SceneLink(*pageAddress_, panel_.CurrentScene()));
}

bool SceneSession::SaveTo(const QString &fileName)
{
    if (const std::optional<QString> problem = WriteSceneFile(panel_.CurrentScene(), fileName)) {
        showError_(*problem);
        return false;
    }
    // Only after the write has succeeded, so a failed Save As leaves Save with the earlier file.
    fileName_ = fileName;
    return true;
}

QString SceneSession::ProposedFileName() const
{
    if (fileName_)
        return *fileName_;
    const ParameterEntries &scene = panel_.CurrentScene();
    // A full path, since the save dialog takes both folder and name from it: in /home/data with
    // angles 45 and 10 it is /home/data/surface-45-10.quillmere.
    return QDir::current().filePath(
        QString("surface-%1-%2.quillmere").arg(scene.Alpha).arg(scene.Beta));
}

QWidget *SceneSession::DialogOwner() const
{
    QWidget *active = QApplication::activeWindow();
    return active ? active : &panel_;
}

void SceneSession::GiveTheKeyboardBack(QWidget *owner)
{
    owner->activateWindow();
}

void SceneSession::OpenWithDialog()
{
    if (kOnAPage) {
        PickFileToOpen(QString(kSceneFileFilter) + ";;" + kAllFilesFilter,
                       [session = QPointer<SceneSession>(this)](const QString &fileName,
                                                                const QByteArray &contents) {
                           if (session)
                               session->OpenContents(fileName, contents);
                       });
        return;
    }
    QWidget *owner = DialogOwner();
    QFileDialog dialog(owner, "Open scene",
                       fileName_ ? QFileInfo(*fileName_).path() : QDir::currentPath());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({kSceneFileFilter, kAllFilesFilter});
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    // Done on cancel too, and before Open, which may put up an error box of its own.
    GiveTheKeyboardBack(owner);
    if (accepted)
        Open(dialog.selectedFiles().constFirst());
}

void SceneSession::Save()
{
    // The page is tested first because a download sets fileName_ as well, to a bare name that is
    // no path to write to.
    if (kOnAPage)
        Download();
    else if (fileName_)
        SaveTo(*fileName_);
    else
        SaveAsWithDialog();
}

void SceneSession::SaveAsWithDialog()
{
    if (kOnAPage) {
        Download();
        return;
    }
    QWidget *owner = DialogOwner();
    QFileDialog dialog(owner, "Save scene as…");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({kSceneFileFilter, kAllFilesFilter});
    // A name typed without an extension is a scene file's.
    dialog.setDefaultSuffix("quillmere");
    const QFileInfo proposed(ProposedFileName());
    dialog.setDirectory(proposed.path());
    dialog.selectFile(proposed.fileName());
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    GiveTheKeyboardBack(owner);
    if (accepted)
        SaveTo(dialog.selectedFiles().constFirst());
}

// A page's program has no file to write into: each save is a download, under
// the name the dialog would propose, which Save then keeps.
void SceneSession::Download()
{
    const QString fileName = QFileInfo(ProposedFileName()).fileName();
    const SceneWriting writing = SceneFileText(panel_.CurrentScene(), fileName);
    if (!writing.text) {
        showError_(writing.error);
        return;
    }
    OfferAsDownload(*writing.text, fileName);
    // From here on the name is fixed: a scene first saved at angles 20 and 30 is still offered as
    // surface-20-30.quillmere after the angles change.
    fileName_ = fileName;
}

bool SceneSession::InOurWindows(const QObject *watched) const
{
    // The filter is the application's, so it also sees objects that are no widgets; those are let
    // through. A box inside either window counts through window(), while a dialog is a window of
    // its own and does not.
    const auto *widget = qobject_cast<const QWidget *>(watched);
    if (!widget)
        return false;
    const QWidget *window = widget->window();
    return window == &panel_ || window == &panel_.View();
}

bool SceneSession::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Every event of the program passes here, so the cheap test of the type comes first.
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    if (!InOurWindows(watched))
        return false;
    // Valid for all three types: Qt's drag enter and drag move events derive from QDropEvent.
    auto *drop = static_cast<QDropEvent *>(event);
    if (type != QEvent::Drop) {
        if (!DragsOneFile(drop->mimeData()))
            return false;
        // Returning true keeps the event from the box under the pointer; a drag of plain text gets
        // false above and reaches the box as usual.
        drop->acceptProposedAction();
        return true;
    }
    const std::optional<QString> file = DroppedFile(drop->mimeData());
    if (!file)
        return false;
    drop->acceptProposedAction();
    OpenAfterTheDrop(*file);
    return true;
}

// After the drop has ended: the source waits for its answer, and an error box
// holds the event loop.
void SceneSession::OpenAfterTheDrop(const QString &file)
{
    if (!kOnAPage) {
        // Queued, so it runs from the event loop once the drop's handler has returned. The name is
        // captured by value because the caller's string is gone by then, and with this as context
        // the call is dropped if the session is destroyed first.
        QMetaObject::invokeMethod(
            this, [this, file] { Open(file); }, Qt::QueuedConnection);
        return;
    }
    // Qt's web platform copies a file dropped onto the page into its memory
    // file system for the drop's handling alone, and removes it then: it is
    // read now, and named as the user's file, without that folder.
    QFile copy(file);
    QByteArray contents;
    if (copy.open(QIODevice::ReadOnly))
        contents = copy.read(kSceneFileSizeLimit + 1);
    QMetaObject::invokeMethod(
        this,
        [this, fileName = QFileInfo(file).fileName(), contents] {
            OpenContents(fileName, contents);
        },
        Qt::QueuedConnection);
}

bool DragsOneFile(const QMimeData *data)
{
    if (!kOnAPage)
        return DroppedFile(data).has_value();
    // While a drag goes on, the browser tells the page nothing of its files:
    // Qt's web platform holds a stand-in address for each.
    return data && data->urls().size() == 1;
}

std::optional<QString> DroppedFile(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return std::nullopt;
    const QList<QUrl> urls = data->urls();
    // Two files at once give none, and so does a web link, which has a URL but no local path.
    if (urls.size() != 1 || !urls.constFirst().isLocalFile())
        return std::nullopt;
    return urls.constFirst().toLocalFile();
}
