#pragma once
// A freshly started program in the test process: the control panel with its
// view window, on the offscreen platform, with error boxes recorded instead of
// shown.

#include "panel/ControlPanel.h"
#include "toolkit/ErrorReport.h"

#include <QApplication>
#include <QImage>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

class PanelFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previousPresenter_ =
            SetErrorPresenter([this](const QString &text) { errors.push_back(text); });
        panel_ = std::make_unique<ControlPanel>();
        panel_->show();
        panel_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel_.get()));
    }

    void TearDown() override
    {
        panel_.reset();
        SetErrorPresenter(previousPresenter_);
    }

    ControlPanel &panel() { return *panel_; }
    ViewWindow &view() { return panel_->View(); }
    const QImage &bitmap() { return view().Image->Bitmap(); }

    // A copy of the picture as it is now, which later redraws leave alone.
    QImage Snapshot() { return bitmap().copy(); }

    void SetWeight(int i, int j, int value) { panel().WeightSpinEdit(i, j)->SetValue(value); }

    std::vector<QString> errors;

private:
    std::unique_ptr<ControlPanel> panel_;
    ErrorPresenter previousPresenter_;
};
