#pragma once
// A freshly started program in the test process: the control panel with its
// view window, on the offscreen platform, the texts of its error boxes
// recorded instead of shown.

#include "panel/ControlPanel.h"

#include <QApplication>
#include <QImage>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

class PanelFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        panel_ = std::make_unique<ControlPanel>([this](const QString &text) {
            errors.push_back(text);
            if (whileTheBoxIsOpen)
                whileTheBoxIsOpen();
        });
        panel_->show();
        panel_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel_.get()));
    }

    void TearDown() override { panel_.reset(); }

    ControlPanel &panel() { return *panel_; }
    ViewWindow &view() { return panel_->View(); }
    const QImage &bitmap() { return view().Picture().Bitmap(); }

    // A copy of the picture as it is now, which later redraws leave alone.
    QImage Snapshot() { return bitmap().copy(); }

    void SetWeight(int i, int j, int value) { panel().WeightSpinEdit(i, j)->SetValue(value); }

    // What the panel showed in its error boxes, and what a test looks at
    // while one is open.
    std::vector<QString> errors;
    std::function<void()> whileTheBoxIsOpen;

private:
    std::unique_ptr<ControlPanel> panel_;
};
