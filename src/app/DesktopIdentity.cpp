#include "app/DesktopIdentity.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

namespace
{

// The bitmaps rendered from the scalable icon at build time.
QIcon ProgramIcon()
{
    QIcon icon;
    for (const QFileInfo &file : QDir(":/icon").entryInfoList(QDir::Files))
        icon.addFile(file.filePath());
    return icon;
}

// Qt's X11 platform takes the instance part of WM_CLASS from -name, else from
// RESOURCE_NAME, else from the binary's file name; a renamed copy or a
// wrapper script must not split the program off its desktop entry. Read when
// the first window is created, so setting it after QApplication is in time.
void SetWindowClassInstance()
{
    if (qEnvironmentVariableIsEmpty("RESOURCE_NAME"))
        qputenv("RESOURCE_NAME", "quillmere");
}

} // namespace

void ApplyDesktopIdentity()
{
    // The class part of WM_CLASS.
    QApplication::setApplicationName("Quillmere");
    QApplication::setApplicationVersion(QUILLMERE_VERSION);
    QApplication::setDesktopFileName(QUILLMERE_APP_ID);
    QApplication::setWindowIcon(ProgramIcon());
    SetWindowClassInstance();
}
