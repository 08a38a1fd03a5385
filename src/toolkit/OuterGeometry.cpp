/*
 * Gives the client area the whole outer rectangle at first, then shrinks it by the frame's margins
 * once a move, resize or show event finds a frame.
 */
#include "toolkit/OuterGeometry.h"

#include <QEvent>
#include <QMargins>
#include <QWidget>

namespace
{

// The frame becomes known only after the window is shown, when the window
// manager has reparented it; every move or resize until then may bring it.
class FrameWatcher : public QObject
{
    Q_OBJECT
public:
    FrameWatcher(QWidget &window, const QRect &outer) : QObject(&window), outer_(outer)
    {
        window.move(outer.topLeft());
        window.resize(outer.size());
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
            Fit(*static_cast<QWidget *>(watched));
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Fit(QWidget &window)
    {
        const QRect frame = window.frameGeometry(), client = window.geometry();
        const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                               frame.right() - client.right(), frame.bottom() - client.bottom());
        // Null margins mean there is no frame yet. The resize and move below raise events that
        // lead back here; unchanged margins end that round, and leave later moves by the user
        // alone.
        if (margins.isNull() || margins == fitted_)
            return;
        fitted_ = margins;
        // An outer width of 400 with side borders of 4 leaves the client 392.
        window.resize(outer_.size().shrunkBy(margins));
        window.move(outer_.topLeft());
    }

    QRect outer_;
    QMargins fitted_;
};

} // namespace

void KeepOuterGeometry(QWidget &window, const QRect &outer)
{
    // The window is the watcher's QObject parent and deletes it.
    new FrameWatcher(window, outer);
}

#include "OuterGeometry.moc"
