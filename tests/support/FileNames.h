#pragma once
// A file as the program's messages name it, and the system's reason for a
// file that cannot be opened, in the words of the system the test runs on.

#include <QDir>
#include <QFile>
#include <QString>

// 'C:\a\b.json' on Windows, '/a/b.json' elsewhere.
inline QString ShownName(const QString &fileName)
{
    return "'" + QDir::toNativeSeparators(fileName) + "'";
}

inline QString OpenFailure(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? QString() : file.errorString();
}
