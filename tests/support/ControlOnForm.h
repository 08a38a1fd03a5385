#pragma once
// One control on a small window like the control panel, and the user's
// actions that recorded sequences replay on it: typing, keys, clicks, moving
// the focus on, and the ways the control loses the focus without the user
// leaving it (another window activated, a popup).

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>

// The control first in the focus order, an edit after it and a push button;
// another top-level window takes the activation away.
template <class Control> struct FormWith {
    // The control is made with these arguments and the window as its parent.
    template <class... Arguments>
    explicit FormWith(const Arguments &...arguments) : control(new Control(arguments..., &window))
    {
        window.resize(200, 80);
        control->setGeometry(10, 10, 60, 24);
        other->setGeometry(80, 10, 60, 24);
        button->setGeometry(150, 10, 40, 24);
    }

    // Shows the window, active, with the focus on the control.
    void Open()
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        control->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(control->hasFocus());
    }

    QWidget window;
    Control *control;
    QLineEdit *other = new QLineEdit(&window);
    QPushButton *button = new QPushButton(QStringLiteral("Start"), &window);
    QWidget elsewhere;
};

template <class Form> using FormAction = std::function<void(Form &)>;

// Each action below works on a form of any control.

inline auto Type(const char *keys)
{
    return [keys](auto &form) { QTest::keyClicks(form.control, QString::fromUtf8(keys)); };
}

inline auto Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return [key, modifiers](auto &form) { QTest::keyClick(form.control, key, modifiers); };
}

// Tab, or Shift+Tab, from the control; the focus goes to target.
template <class Form, class Widget> auto TabTo(Widget *Form::*target)
{
    return [target](Form &form) {
        QTest::keyClick(form.control, Qt::Key_Tab);
        EXPECT_TRUE((form.*target)->hasFocus());
    };
}

template <class Form, class Widget> auto BacktabTo(Widget *Form::*target)
{
    return [target](Form &form) {
        QTest::keyClick(form.control, Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_TRUE((form.*target)->hasFocus());
    };
}

// A click on target, which takes the focus.
template <class Form, class Widget> auto ClickOn(Widget *Form::*target)
{
    return [target](Form &form) {
        QTest::mouseClick(form.*target, Qt::LeftButton);
        EXPECT_TRUE((form.*target)->hasFocus());
    };
}

// Another window becomes the active one.
inline constexpr auto Deactivate = [](auto &form) {
    form.elsewhere.show();
    form.elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form.elsewhere));
    EXPECT_FALSE(form.window.isActiveWindow());
};

// The form is active again, and the control has the focus back.
inline constexpr auto Reactivate = [](auto &form) {
    form.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form.window));
    EXPECT_TRUE(form.control->hasFocus());
};

// A popup menu opens over the control and closes; the control has the focus
// back.
inline constexpr auto OpenAndClosePopup = [](auto &form) {
    QMenu menu(&form.window);
    menu.addAction(QStringLiteral("Copy"));
    menu.popup(form.control->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(QApplication::activePopupWidget(), &menu);
    menu.close();
    EXPECT_TRUE(form.control->hasFocus());
};
