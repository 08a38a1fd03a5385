#include "toolkit/ErrorReport.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace
{

// Keeps an open box in sight. It stands over the middle of the screen rather
// than over the panel, whose controls, the one just changed among them, stay
// visible. Some window managers offer to minimise any dialog; a minimised box
// would leave the program blocked with nothing on the screen to answer, so it
// comes back at once.
class ErrorBoxPlacement : public QObject
{
    Q_OBJECT
public:
    explicit ErrorBoxPlacement(QWidget &box) : QObject(&box), box_(box)
    {
        box.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            MoveToTheScreensMiddle();
        else if (event->type() == QEvent::WindowStateChange && box_.isMinimized())
            // After the window system's own handling of the change.
            QTimer::singleShot(0, &box_, [this] { Restore(); });
        return false;
    }

private:
    void MoveToTheScreensMiddle()
    {
        if (!box_.screen())
            return;
        QRect frame = box_.frameGeometry();
        frame.moveCenter(box_.screen()->availableGeometry().center());
        box_.move(frame.topLeft());
    }

    void Restore()
    {
        box_.setWindowState(box_.windowState() & ~Qt::WindowMinimized);
        box_.raise();
        box_.activateWindow();
    }

    QWidget &box_;
};

// Modal over the whole program and kept above the window the user was working
// in; it asks for no minimise or maximise button.
QMessageBox *MakeErrorBox(const QString &text, QWidget *owner)
{
    auto *box = new QMessageBox(
        QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok, owner,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    box->setWindowModality(Qt::ApplicationModal);
    new ErrorBoxPlacement(*box);
    return box;
}

// The keyboard goes back to the window the user was working in, also where no
// window manager hands it on.
void GiveBackTheKeyboard(QWidget *owner)
{
    if (owner)
        owner->activateWindow();
}

} // namespace

void ShowErrorBox(const QString &text)
{
    // Also on the standard error stream, where scripts and logs can see it.
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
    QWidget *owner = QApplication::activeWindow();
#ifdef __EMSCRIPTEN__
    // A page's program cannot wait in a nested event loop: the browser's
    // events come only once it returns. The box opens once the event that
    // raised the error is over (a box opened during a mouse press never gets
    // the keyboard there), blocks the other windows while it is open, and
    // the program goes on at once.
    QTimer::singleShot(0, [text, owner = QPointer<QWidget>(owner)] {
        QMessageBox *box = MakeErrorBox(text, owner);
        box->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(box, &QDialog::finished, [owner] { GiveBackTheKeyboard(owner); });
        box->setVisible(true);
    });
#else
    std::unique_ptr<QMessageBox> box(MakeErrorBox(text, owner));
    box->exec();
    GiveBackTheKeyboard(owner);
#endif
}

#include "ErrorReport.moc"
