#include "toolkit/PictureActions.h"

#include "toolkit/ImageView.h"
#include "toolkit/PageFiles.h"
#include "toolkit/PictureFile.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>

#include <memory>

namespace
{

const QString kPngFilter = "PNG image (*.png)";
const QString kBmpFilter = "24-bit BMP image (*.bmp)";

QString SuffixOf(const QString &filter)
{
    return filter == kBmpFilter ? "bmp" : "png";
}

} // namespace

PictureActions::PictureActions(ImageView &image)
    : QObject(&image), image_(image),
      copy_(MakeAction("&Copy", QKeySequence::Copy, &PictureActions::Copy)),
      // Ctrl+S saves the scene (app/SceneSession.h); E for export.
      save_(MakeAction("&Save As…", QKeySequence(Qt::CTRL | Qt::Key_E), &PictureActions::SaveAs))
{
    // The right button on the picture.
    image.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&image, &QWidget::customContextMenuRequested, this, &PictureActions::ShowMenu);
    // Shift+F10; the Menu key, which Qt turns into a context menu event for
    // the window, as nothing in it takes the keyboard focus.
    auto *menuKey = new QAction(this);
    menuKey->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10));
    menuKey->setShortcutContext(Qt::WindowShortcut);
    connect(menuKey, &QAction::triggered, this, &PictureActions::ShowMenuOverThePicture);
    image.addAction(menuKey);
    image.window()->installEventFilter(this);
}

bool PictureActions::eventFilter(QObject *watched, QEvent *event)
{
    // A menu of ShowMenu's on a page, gone.
    if (event->type() == QEvent::Hide && qobject_cast<QMenu *>(watched)) {
        TakeTheKeyboardFromThePage();
        return false;
    }
    if (event->type() == QEvent::ContextMenu && watched == image_.window() &&
        static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
        ShowMenuOverThePicture();
        return true;
    }
    return false;
}

void PictureActions::ShowMenuOverThePicture()
{
    ShowMenu(image_.rect().center());
}

QAction *PictureActions::MakeAction(const QString &text, const QKeySequence &keys,
                                    void (PictureActions::*run)())
{
    auto *action = new QAction(text, this);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, run);
    // A shortcut works only while some widget holds its action; the window context then lets it
    // fire wherever the focus is in that window.
    image_.addAction(action);
    return action;
}

void PictureActions::Copy()
{
    QApplication::clipboard()->setImage(image_.Bitmap());
}

void PictureActions::SaveAs()
{
    if (kOnAPage) {
        // The browser keeps the download where the user keeps downloads.
        OfferAsDownload(PngOf(image_.Bitmap()), suggestedName_ + ".png");
        return;
    }
    QFileDialog dialog(image_.window(), "Save picture as…", QDir::currentPath());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({kPngFilter, kBmpFilter});
    dialog.setDefaultSuffix("png");
    dialog.selectFile(suggestedName_ + ".png");
    // A name typed without an extension gets the chosen format's; the
    // extension decides the format.
    connect(&dialog, &QFileDialog::filterSelected, &dialog,
            [&dialog](const QString &filter) { dialog.setDefaultSuffix(SuffixOf(filter)); });
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    GiveTheKeyboardBack();
    if (accepted)
        Save(dialog.selectedFiles().constFirst());
}

// Without a window manager nothing gives the keyboard back to the picture's
// window when a dialog over it closes.
void PictureActions::GiveTheKeyboardBack()
{
    image_.window()->activateWindow();
}

// When a menu on a page closes, the browser gives the keyboard to the page
// itself, where Qt's web platform hears no key, and Qt hands it back to the
// program only when its focus moves: it moves off the widget that had it and
// back, at once, before the next key.
void PictureActions::TakeTheKeyboardFromThePage()
{
    if (QWidget *focus = image_.window()->focusWidget()) {
        focus->clearFocus();
        focus->setFocus(Qt::PopupFocusReason);
    }
}

void PictureActions::Save(const QString &fileName)
{
    if (const std::optional<QString> reason = WritePicture(image_.Bitmap(), fileName)) {
        // The two-argument arg() fills both places in one pass, so a "%2" inside the file name
        // stays as it is.
        QMessageBox box(QMessageBox::Warning, QApplication::applicationName(),
                        QString("The picture could not be saved as \"%1\": %2.")
                            .arg(QDir::toNativeSeparators(fileName), *reason),
                        QMessageBox::Ok, image_.window());
        box.exec();
        GiveTheKeyboardBack();
    }
}

QMenu *PictureActions::MakeMenu()
{
    auto *menu = new QMenu(&image_);
    menu->setAccessibleName("Picture");
    menu->addAction(copy_);
    menu->addAction(save_);
    for (const QList<QAction *> &group : moreActions_) {
        menu->addSeparator();
        menu->addActions(group);
    }
    return menu;
}

void PictureActions::ShowMenu(const QPoint &position)
{
    const QPoint at = image_.mapToGlobal(position);
    if (kOnAPage) {
        // No nested event loop on a page: the menu opens, the handler returns
        // at once, and the menu is gone once it closes (eventFilter).
        QMenu *menu = MakeMenu();
        connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
        menu->installEventFilter(this);
        menu->popup(at);
        return;
    }
    const std::unique_ptr<QMenu> menu(MakeMenu());
    menu->exec(at);
}
