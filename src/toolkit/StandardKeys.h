#pragma once
// The platform's keys for a standard action, with one that the program gives
// it everywhere: Qt's own list is empty for Save As on Windows and on an X
// desktop that is neither GNOME nor KDE, and lacks Ctrl+Shift+Z for Redo on
// Windows.

#include <QKeySequence>
#include <QList>

inline QList<QKeySequence> StandardKeysWith(QKeySequence::StandardKey key,
                                            const QKeySequence &everywhere)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    if (!keys.contains(everywhere))
        keys.append(everywhere);
    return keys;
}
