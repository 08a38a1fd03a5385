#include "toolkit/ErrorReport.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace
{

// Some window managers offer to minimise any dialog; a minimised error box
// would leave the program blocked with nothing on the screen to answer, so
// it comes back at once.
class ComesBackWhenMinimised : public QObject
{
public:
    explicit ComesBackWhenMinimised(QWidget &box) : QObject(&box), box_(box)
    {
        box.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::WindowStateChange && box_.isMinimized())
            // After the window system's own handling of the change.
            QTimer::singleShot(0, &box_, [this] {
                box_.setWindowState(box_.windowState() & ~Qt::WindowMinimized);
                box_.raise();
                box_.activateWindow();
            });
        return false;
    }

private:
    QWidget &box_;
};

// Over the middle of the screen rather than over the panel, whose controls,
// the one just changed among them, stay in sight.
class StandsInTheScreensMiddle : public QObject
{
public:
    explicit StandsInTheScreensMiddle(QWidget &box) : QObject(&box), box_(box)
    {
        box.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show && box_.screen()) {
            QRect frame = box_.frameGeometry();
            frame.moveCenter(box_.screen()->availableGeometry().center());
            box_.move(frame.topLeft());
        }
        return false;
    }

private:
    QWidget &box_;
};

void ShowErrorBox(const QString &text)
{
    // Also on the standard error stream, where scripts and logs can see it.
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
    // Modal over the whole program and kept above the window the user was
    // working in; it asks for no minimise or maximise button.
    QWidget *owner = QApplication::activeWindow();
    QMessageBox box(
        QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok, owner,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    box.setWindowModality(Qt::ApplicationModal);
    new ComesBackWhenMinimised(box);
    new StandsInTheScreensMiddle(box);
    box.exec();
    // The keyboard goes back to the window the user was working in, also
    // where no window manager hands it on.
    if (owner)
        owner->activateWindow();
}

ErrorPresenter &Presenter()
{
    static ErrorPresenter presenter = ShowErrorBox;
    return presenter;
}

QString MessageText(const std::exception &error)
{
    QString text = QString::fromUtf8(error.what());
    if (!text.endsWith(u'.'))
        text += u'.';
    return text;
}

} // namespace

ErrorPresenter SetErrorPresenter(ErrorPresenter presenter)
{
    return std::exchange(Presenter(), std::move(presenter));
}

void ReportError(const std::exception &error)
{
    Presenter()(MessageText(error));
}
