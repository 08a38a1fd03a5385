// Copying and saving a picture from its window, by key and by menu.

#include "toolkit/PictureActions.h"

#include "toolkit/ImageView.h"

#include "support/MenuEntries.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <random>

namespace
{

class PictureActionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(120, 110);
        std::mt19937 random(5);
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 300; ++x)
                bitmap.scanLine(y)[x] = uint8_t(random());
        image->Show(bitmap);
        image->setGeometry(1, 1, 100, 90);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QApplication::clipboard()->clear();
    }

    // QImage's equality also compares formats, so this and Picture() both convert to RGB32 before
    // they are compared.
    QImage Clipboard() const
    {
        return QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    }

    QImage Picture() const { return image->Bitmap().convertToFormat(QImage::Format_RGB32); }

    // The names of the menu that opens on an event, as they stand while it is
    // open; the menu is then closed.
    template <class Open> QStringList MenuOpenedBy(Open &&open)
    {
        return ::MenuOpenedBy(window, open);
    }

    QImage bitmap{100, 90, QImage::Format_BGR888};
    // The order of these members matters: the image is made as a child of the window, which
    // deletes it, and the actions are made on the image.
    QWidget window;
    ImageView *image = new ImageView(&window);
    PictureActions *actions = new PictureActions(*image);
};

TEST_F(PictureActionsTest, CtrlCCopiesExactlyTheBitmap)
{
    QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier);
    // Two null images would compare equal, so the size shows first that a picture arrived.
    EXPECT_EQ(Clipboard().size(), QSize(100, 90));
    EXPECT_EQ(Clipboard(), Picture());
}

TEST_F(PictureActionsTest, TheMenuKeyShiftF10AndTheRightButtonOpenANamedMenu)
{
    const QStringList expected{"Copy", "Save As…"};
    // What Qt makes of the Menu key when nothing in the window has the focus.
    EXPECT_EQ(MenuOpenedBy([&] {
                  // Sent to the window, not the image, so the menu must open even when the event
                  // misses the picture.
                  QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                            QPoint(0, 0));
                  QApplication::sendEvent(&window, &menuKey);
              }),
              expected);
    EXPECT_EQ(MenuOpenedBy([&] { QTest::keyClick(&window, Qt::Key_F10, Qt::ShiftModifier); }),
              expected);
    // What Qt makes of the right button on the picture.
    EXPECT_EQ(MenuOpenedBy([&] {
                  QContextMenuEvent rightButton(QContextMenuEvent::Mouse, QPoint(10, 10),
                                                image->mapToGlobal(QPoint(10, 10)));
                  QApplication::sendEvent(image, &rightButton);
              }),
              expected);
}

TEST_F(PictureActionsTest, TheOwnersGroupsFollowEachAfterASeparator)
{
    QAction first("First", &window), second("Second", &window), third("Third", &window);
    actions->AddToMenu({&first});
    actions->AddToMenu({&second, &third});
    EXPECT_EQ(MenuOpenedBy([&] { QTest::keyClick(&window, Qt::Key_F10, Qt::ShiftModifier); }),
              (QStringList{"Copy", "Save As…", "", "First", "", "Second", "Third"}));
}

TEST_F(PictureActionsTest, TheMenusCopyIsTheSameAction)
{
    actions->CopyAction()->trigger();
    EXPECT_EQ(Clipboard(), Picture());
    EXPECT_EQ(actions->CopyAction()->shortcut(), QKeySequence::Copy);
    EXPECT_EQ(actions->SaveAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
}

} // namespace
