#include "toolkit/ErrorReport.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace
{

void ShowErrorBox(const QString &text)
{
    // Also on the standard error stream, where scripts and logs can see it.
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
    // Application-modal without a parent window: a box made transient for the
    // panel is never painted on an X server without a window manager.
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok);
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
