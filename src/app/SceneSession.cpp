#include "app/SceneSession.h"

#include "app/SceneAddress.h"
#include "app/SceneFile.h"
#include "toolkit/StandardKeys.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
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
    if (pageAddress_) {
        // L for link; the browsers keep Ctrl+L for their address bar.
        CopyLinkAction = MakeAction("Copy &Link", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L)},
                                    &SceneSession::CopyLink);
        sceneActions << CopyLinkAction;
    }
    sceneActions << history_.UndoAction() << history_.RedoAction();
    panel.View().Actions->AddToMenu(sceneActions);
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
    const SceneReading reading = ReadSceneFile(fileName);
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
    fileName_ = fileName;
    return true;
}

QString SceneSession::ProposedFileName() const
{
    if (fileName_)
        return *fileName_;
    const ParameterEntries &scene = panel_.CurrentScene();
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
    QWidget *owner = DialogOwner();
    QFileDialog dialog(owner, "Open scene",
                       fileName_ ? QFileInfo(*fileName_).path() : QDir::currentPath());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({kSceneFileFilter, kAllFilesFilter});
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    GiveTheKeyboardBack(owner);
    if (accepted)
        Open(dialog.selectedFiles().constFirst());
}

void SceneSession::Save()
{
    if (fileName_)
        SaveTo(*fileName_);
    else
        SaveAsWithDialog();
}

void SceneSession::SaveAsWithDialog()
{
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

bool SceneSession::InOurWindows(const QObject *watched) const
{
    const auto *widget = qobject_cast<const QWidget *>(watched);
    if (!widget)
        return false;
    const QWidget *window = widget->window();
    return window == &panel_ || window == &panel_.View();
}

bool SceneSession::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    if (!InOurWindows(watched))
        return false;
    auto *drop = static_cast<QDropEvent *>(event);
    const std::optional<QString> file = DroppedFile(drop->mimeData());
    if (!file)
        return false;
    drop->acceptProposedAction();
    if (type == QEvent::Drop)
        // After the drop has ended: the source waits for its answer, and an
        // error box holds the event loop.
        QMetaObject::invokeMethod(
            this, [this, name = *file] { Open(name); }, Qt::QueuedConnection);
    return true;
}

std::optional<QString> DroppedFile(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return std::nullopt;
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile())
        return std::nullopt;
    return urls.constFirst().toLocalFile();
}
