#include "e2e/support/VirtualDisplay.h"

#include "e2e/support/Polling.h"

#include <QDeadlineTimer>

namespace
{

// 24-bit, as the screen reading expects.
QStringList ServerArguments(QSize screen)
{
    // -displayfd 1: the server writes its display number to standard output
    // when it is ready. -noreset: it stays as it is when clients disconnect.
    const QString size = QString("%1x%2x24").arg(screen.width()).arg(screen.height());
    return {"-displayfd", "1", "-nolisten", "tcp", "-noreset", "-screen", "0", size};
}

} // namespace

VirtualDisplay::VirtualDisplay(const QString &logFile, QSize screen)
    : server_(std::make_unique<ChildProcess>("Xvfb", ServerArguments(screen),
                                             QProcessEnvironment::systemEnvironment(), logFile))
{
    if (!server_->Started())
        return;
    QProcess &server = server_->Process();
    QByteArray output;
    const QDeadlineTimer deadline(kPatience);
    while (!output.contains('\n') && !deadline.hasExpired() &&
           server.waitForReadyRead(int(deadline.remainingTime())))
        output += server.readAllStandardOutput();
    bool isNumber = false;
    const int number = output.trimmed().toInt(&isNumber);
    if (output.contains('\n') && isNumber)
        name_ = QString(":%1").arg(number);
}
