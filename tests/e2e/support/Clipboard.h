#pragma once
// The clipboard of a display as another program reads it (xclip): the image
// held there, as PNG, or a null image while it holds none.

#include "e2e/support/Polling.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

inline QImage ClipboardImage(const QString &displayName)
{
    QProcess xclip;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", displayName);
    xclip.setProcessEnvironment(environment);
    xclip.start("xclip", {"-selection", "clipboard", "-t", "image/png", "-o"});
    if (!xclip.waitForFinished(int(kPatience.count())) || xclip.exitCode() != 0)
        return {};
    return QImage::fromData(xclip.readAllStandardOutput(), "PNG")
        .convertToFormat(QImage::Format_RGB32);
}
