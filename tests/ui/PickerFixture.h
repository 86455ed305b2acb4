#pragma once
// Fixture pieces shared by the picker tests: a stand-in main window created
// first, as the program does, and a fresh picker for every test, so that each
// test starts from the state of the program's start.

#include "Toolkit.h"
#include "UiTestSupport.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

template <class Form> class PickerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        main_ =
            std::make_unique<TForm>(QStringLiteral("Form1"), QStringLiteral("Main"), 654, 511,
                                    TBorderStyle::Sizeable, biSystemMenu, TPosition::ScreenCenter);
        form = std::make_unique<Form>();
    }
    void TearDown() override {
        form.reset();
        main_.reset();
    }

    // Waits inside the modal loop until the picker is active, so that focus
    // changes reach its controls as they would on screen.
    void WaitActive() {
        ASSERT_TRUE(form->isVisible());
        if (!form->isActiveWindow()) {
            form->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(form.get(), 2000));
        }
    }

    std::unique_ptr<Form> form;

  private:
    std::unique_ptr<TForm> main_;
};
