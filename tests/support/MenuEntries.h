#pragma once
// The entries of the popup menu that something opens, by the names a screen
// reader is told, a separator as an empty name; the menu is then closed.

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStringList>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

// Makes window the active one first, where a menu opens.
template <class Open> QStringList MenuOpenedBy(QWidget &window, Open &&open)
{
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    QStringList entries;
    QTimer::singleShot(0, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (const QAction *action : menu->actions()) {
                QAccessibleInterface *entry = QAccessible::queryAccessibleInterface(menu)->child(
                    int(menu->actions().indexOf(action)));
                entries << (action->isSeparator() ? QString() : entry->text(QAccessible::Name));
            }
            menu->close();
        }
    });
    open();
    return entries;
}
