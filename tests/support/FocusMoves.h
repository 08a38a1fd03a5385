#pragma once
// The ways a control loses the focus without the user leaving it for another
// control of its window: the window deactivated by another one, and a popup.

#include <QApplication>
#include <QMenu>
#include <QWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

inline void ActivateOtherWindow(QWidget &window, QWidget &elsewhere)
{
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    EXPECT_FALSE(window.isActiveWindow());
}

inline void ReactivateWindow(QWidget &window, const QWidget &control)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(control.hasFocus());
}

inline void OpenAndClosePopupOver(QWidget &window, const QWidget &control)
{
    QMenu menu(&window);
    menu.addAction(QStringLiteral("Copy"));
    menu.popup(control.mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(QApplication::activePopupWidget(), &menu);
    menu.close();
    EXPECT_TRUE(control.hasFocus());
}
