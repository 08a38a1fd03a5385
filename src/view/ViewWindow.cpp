#include "view/ViewWindow.h"

#include <QExposeEvent>
#include <QWindow>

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
    picture_.TakeChangedArea();
    Actions = new PictureActions(*Image);
}

QRect ViewWindow::ConvertChanges()
{
    const QRect changed = picture_.TakeChangedArea();
    Image->Refresh(changed);
    return changed;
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
