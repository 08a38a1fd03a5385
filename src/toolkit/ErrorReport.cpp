#include "toolkit/ErrorReport.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace
{

// Some window managers offer to minimise any dialog; a minimised error box
// would block the program with nothing on the screen to answer, so it comes
// straight back.
class ComesBackWhenMinimised : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::WindowStateChange && box->isMinimized())
            QTimer::singleShot(0, box, [box] {
                box->setWindowState(box->windowState() & ~Qt::WindowMinimized);
                box->raise();
                box->activateWindow();
            });
        return false;
    }
};

void ShowErrorBox(const QString &text)
{
    // Also on the standard error stream, where scripts and logs can see it.
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
    // Modal over the whole program and kept above the window the user was
    // working in; it asks for no minimise or maximise button.
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok,
                    QApplication::activeWindow(),
                    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint);
    box.setWindowModality(Qt::ApplicationModal);
    box.installEventFilter(new ComesBackWhenMinimised(&box));
    box.exec();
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
