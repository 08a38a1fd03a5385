#pragma once
// The panel's scene as a document: opened from a scene file (SceneFile.h), by
// the dialog, the command line or a file dropped onto either window; saved
// into one; its changes undone and redone (panel/SceneHistory.h). The actions
// work in both windows and are listed in the view's context menu:
//   Open…      Ctrl+O
//   Save       Ctrl+S        into the file opened or saved last, else Save As
//   Save As…   Ctrl+Shift+S, and the platform's own
//   Undo       Ctrl+Z
//   Redo       Ctrl+Shift+Z, and the platform's own (Ctrl+Y on Windows)
// A file that is no scene file is shown as an error, naming it and saying
// what is wrong, and the scene on screen stays as it is. On a page (the web
// build) Open takes a file from the browser's file picker, and each save is
// a download (toolkit/PageFiles.h); the scene in the page's address is
// opened as a file's is, and one more action, there alone, gives the
// address of the scene on screen (SceneAddress.h):
//   Copy Link  Ctrl+Shift+L  onto the clipboard

#include "panel/ControlPanel.h"
#include "panel/SceneHistory.h"
#include "toolkit/ErrorReport.h"

#include <QObject>
#include <QString>

#include <optional>

class QAction;
class QMimeData;
struct SceneReading;

// The filter of the dialogs' scene files.
inline constexpr char kSceneFileFilter[] = "Quillmere scenes (*.quillmere)";

class SceneSession : public QObject
{
    Q_OBJECT
public:
    // Errors are shown in the standard error box, or by what is given. The
    // page's address where the program is a page: Copy Link is offered
    // there, with that address.
    explicit SceneSession(ControlPanel &panel, ErrorDisplay showError = ShowErrorBox,
                          std::optional<QString> pageAddress = std::nullopt);
    ~SceneSession() override;

    QAction *OpenAction = nullptr, *SaveAction = nullptr, *SaveAsAction = nullptr;
    // On a page alone.
    QAction *CopyLinkAction = nullptr;
    SceneHistory &History() { return history_; }

    // Makes the file's scene the panel's, one step of the history, and the
    // file the one Save writes; a file that is no scene file changes nothing
    // and is shown as an error. Whether it was opened.
    bool Open(const QString &fileName);
    // The same for a file's contents, a file of the name as the messages
    // name it.
    bool OpenContents(const QString &fileName, const QByteArray &contents);
    // Makes the scene in an address the panel's, as Open does a file's, but
    // for the file Save writes, which stays; an address without a scene
    // changes nothing, and one whose scene cannot be read is shown as an
    // error. Whether a scene was opened.
    bool OpenAddress(const QString &address);
    // Writes the scene drawn last into the file, which becomes the one Save
    // writes; a failure is shown as an error and leaves the file as it was.
    bool SaveTo(const QString &fileName);

    // The file Save writes; none before a file is opened or saved.
    const std::optional<QString> &FileName() const { return fileName_; }
    // The name Save As proposes: the file's, else one that tells the angles,
    // as the picture's does ("surface-20-30.quillmere").
    QString ProposedFileName() const;

    // The actions: each asks for a file name in a dialog, but Save where
    // there is a file.
    void OpenWithDialog();
    void Save();
    void SaveAsWithDialog();
    // On a page: puts the link to the page with the scene on screen, as
    // the panel holds it now, on the clipboard.
    void CopyLink();

protected:
    // A file dropped onto either window.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool Take(const SceneReading &reading, const QString &fileName);
    void Download();
    void OpenAfterTheDrop(const QString &file);
    QAction *MakeAction(const QString &text, const QList<QKeySequence> &keys,
                        void (SceneSession::*run)());
    void AddToBothWindows(QAction *action);
    // The window a dialog stands over: the one the user works in.
    QWidget *DialogOwner() const;
    // Without a window manager nothing gives the keyboard back to the
    // window a dialog stood over.
    void GiveTheKeyboardBack(QWidget *owner);
    bool InOurWindows(const QObject *watched) const;

    ControlPanel &panel_;
    ErrorDisplay showError_;
    SceneHistory history_;
    std::optional<QString> fileName_;
    std::optional<QString> pageAddress_;
};

// The one local file that a drop holds; none for anything else.
std::optional<QString> DroppedFile(const QMimeData *data);

// Whether a drag still going on holds one file, which its drop would open.
bool DragsOneFile(const QMimeData *data);
