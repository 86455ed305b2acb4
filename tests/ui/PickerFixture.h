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

    // The dialog's window as its definition gives it: name, caption and
    // fixed size, a close box and a system menu, a minimize button only
    // where asked, never a maximize button, and the form font.
    void ExpectWindow(const char* name, const QString& caption, QSize size, bool minimize) {
        EXPECT_EQ(form->objectName(), name);
        EXPECT_EQ(form->windowTitle(), caption);
        EXPECT_EQ(form->size(), size);
        EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "fixed size";
        const Qt::WindowFlags flags = form->windowFlags();
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
        EXPECT_EQ(bool(flags & Qt::WindowMinimizeButtonHint), minimize);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(form->font().pixelSize(), 11);
    }

    std::unique_ptr<Form> form;

  private:
    std::unique_ptr<TForm> main_;
};
