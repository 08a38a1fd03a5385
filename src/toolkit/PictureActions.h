#pragma once
// What a user can do with the picture of an image view: copy it to the
// clipboard (Ctrl+C) and save it to a file (Ctrl+E), from the keyboard or from
// a context menu on the picture (right click, the Menu key, Shift+F10). Both
// take exactly the bitmap's pixels, whatever the screen's scale.

#include <QList>
#include <QObject>
#include <QString>

class ImageView;
class QAction;
class QMenu;
class QPoint;

class PictureActions : public QObject
{
    Q_OBJECT
public:
    // The actions work while the image's window is the active one. The image
    // is already in its window.
    explicit PictureActions(ImageView &image);

    // The name the save dialog proposes, without its extension.
    void SetSuggestedName(const QString &stem) { suggestedName_ = stem; }

    // The owners' own actions, below copying and saving in the context menu,
    // each group after a separator, in the order given.
    void AddToMenu(const QList<QAction *> &actions) { moreActions_.append(actions); }

    QAction *CopyAction() const { return copy_; }
    QAction *SaveAction() const { return save_; }

    void Copy();
    // Asks for a file name and writes the picture there; a failure is shown
    // in a message box with the system's reason. On a page the picture is a
    // download of its PNG under the name the dialog would propose.
    void SaveAs();
    // Opens the context menu at a point of the image.
    void ShowMenu(const QPoint &position);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowMenuOverThePicture();
    QMenu *MakeMenu();
    QAction *MakeAction(const QString &text, const QKeySequence &keys,
                        void (PictureActions::*run)());
    void Save(const QString &fileName);
    void GiveTheKeyboardBack();
    void TakeTheKeyboardFromThePage();

    ImageView &image_;
    QString suggestedName_ = "surface";
    QAction *copy_;
    QAction *save_;
    QList<QList<QAction *>> moreActions_;
};
