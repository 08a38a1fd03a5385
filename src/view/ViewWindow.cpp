/*
 * Keeps the screen in step with the picture it owns. A redraw writes into picture_; ConvertChanges
 * then takes the changed area, has Image convert that part, and the caller repaints it at once or
 * marks it for later. An area once taken is not reported again, so taking it without refreshing
 * Image would leave old pixels there. The key actions only emit signals, and expose events of the
 * native window convert pending changes by the same route.
 */
#include "view/ViewWindow.h"

#include "view/PictureDescription.h"

#include <QAction>
#include <QExposeEvent>
#include <QWindow>

#include <functional>

// The image stands just inside the frame's one-pixel edge.
ViewWindow::ViewWindow()
{
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    Frame = new BevelPanel(this);
    Frame->resize(picture_.Width(), picture_.Height());
    Image = new ImageView(Frame);
    Image->move(1, 1);
    Image->resize(picture_.Width(), picture_.Height());
    Image->Show(picture_.Bitmap());
    // Show has been given the whole bitmap, so an area still pending is dropped; the next
    // conversion covers only what is drawn afterwards.
    picture_.TakeChangedArea();
    Actions = new PictureActions(*Image);
    Image->setFocusPolicy(Qt::ClickFocus);
    Gestures = new PictureGestures(*Image);
    CreateKeyActions();
    Image->setAccessibleName(kPictureName);
    Describe({});
}

void ViewWindow::CreateKeyActions()
{
    QList<QAction *> actions;
    const auto add = [&](const QString &text, const QList<QKeySequence> &keys,
                         std::function<void()> request) {
        auto *action = new QAction(text, this);
        action->setShortcuts(keys);
        // The keys work wherever in the window the focus is, not just on the image.
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, request);
        Image->addAction(action);
        actions.append(action);
    };
    add("&Horizontal Angle +1°", {Qt::Key_Right}, [this] { emit angleStepRequested(1, 0); });
    add("Horizontal Angle −1°", {Qt::Key_Left}, [this] { emit angleStepRequested(-1, 0); });
    add("V&ertical Angle +1°", {Qt::Key_Up}, [this] { emit angleStepRequested(0, 1); });
    add("Vertical Angle −1°", {Qt::Key_Down}, [this] { emit angleStepRequested(0, -1); });
    // + without Shift too, where it shares a key with =; and the keypad's.
    add("Zoom &In", {Qt::Key_Plus, Qt::Key_Equal, Qt::KeypadModifier | Qt::Key_Plus},
        [this] { emit zoomAboutCentreRequested(1); });
    add("Zoom &Out", {Qt::Key_Minus, Qt::KeypadModifier | Qt::Key_Minus},
        [this] { emit zoomAboutCentreRequested(-1); });
    add("Restore the &View", {Qt::Key_Home}, [this] { emit restoreViewRequested(); });
    Actions->AddToMenu(actions);
}

QRect ViewWindow::ConvertChanges()
{
    const QRect changed = picture_.TakeChangedArea();
    Image->Refresh(changed);
    return changed;
}

void ViewWindow::ShowRedraw(const RedrawOutcome &outcome)
{
    // From the clearing on the picture is this scene's, whole or not.
    if (outcome.scene) {
        // Both are replaced together, also by none: a window left over from an earlier scene must
        // not describe this one.
        shownScene_ = outcome.scene;
        shownWindow_ = outcome.window;
    }
    // A redraw that stopped before the pen drew asks for no repaint here; its changes stay pending
    // until the next conversion.
    if (outcome.Complete())
        ShowPictureNow();
    else if (picture_.PenDrawn())
        // Pixels written straight into the bitmap wait for a repaint.
        ShowPictureSoon();
    Describe(outcome.ErrorText());
}

void ViewWindow::Describe(const QString &error)
{
    Image->setAccessibleDescription(PictureDescription(shownScene_, shownWindow_, error));
    if (shownScene_)
        Actions->SetSuggestedName(SuggestedPictureName(*shownScene_));
}

void ViewWindow::ShowPictureNow()
{
    const QRect changed = ConvertChanges();
    if (!changed.isEmpty())
        Image->repaint(changed);
}

void ViewWindow::ShowPictureSoon()
{
    const QRect changed = ConvertChanges();
    if (!changed.isEmpty())
        Image->update(changed);
}

// Qt restores uncovered parts of a window from its own copy of what it last
// painted, which may be older than the picture.
void ViewWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Installing the filter again at a later show does not double it, since Qt moves an installed
    // filter instead.
    if (QWindow *screenWindow = windowHandle())
        screenWindow->installEventFilter(this);
}

bool ViewWindow::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Expose) {
        ConvertChanges();
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        const QRegion exposed = static_cast<QExposeEvent *>(event)->region();
        QT_WARNING_POP
        Image->update(exposed.translated(-Image->mapTo(this, QPoint(0, 0))) & Image->rect());
    }
    return false;
}
