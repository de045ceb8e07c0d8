// The modal-dialog base: DoModal fills the controls before the loop, the loop
// runs through the shared hook, and the loop's end becomes the dialog's answer.
#include <gtest/gtest.h>

#include <QApplication>
#include <vector>

#include "panels/CModalDialog.h"
#include "support/TestApplication.h"

namespace {

class CountingDialog : public CModalDialog {
public:
    std::vector<const char*>* events = nullptr;

protected:
    void InitModal() override { events->push_back("init"); }
};

class AnswerOnlyCancel : public CModalDialog {
protected:
    int ModalResult(int) const override { return IDCANCEL; }
};

class ModalDialogTest : public ::testing::Test {
protected:
    void SetUp() override { TestApplication(); }
    void TearDown() override { SetModalDialogHook(nullptr); }
};

TEST_F(ModalDialogTest, ControlsAreFilledBeforeTheLoopRunsThroughTheHook) {
    std::vector<const char*> events;
    CountingDialog dlg;
    dlg.events = &events;
    SetModalDialogHook([&](QDialog& d) {
        EXPECT_EQ(&d, &dlg);
        events.push_back("loop");
        return static_cast<int>(QDialog::Accepted);
    });
    EXPECT_EQ(dlg.DoModal(), 1);  // IDOK
    EXPECT_EQ(events, (std::vector<const char*>{"init", "loop"}));
}

TEST_F(ModalDialogTest, TheLoopsEndBecomesOkOrCancel) {
    // QDialog's Rejected is 0, which is no IDCANCEL (2); a dialog ended by
    // done(IDCANCEL) answers IDCANCEL too, and anything else is a cancel.
    const struct {
        int loop;
        int answer;
    } cases[] = {{QDialog::Accepted, 1}, {QDialog::Rejected, 2}, {2, 2}, {7, 2}};
    for (const auto& c : cases) {
        CountingDialog dlg;
        std::vector<const char*> events;
        dlg.events = &events;
        SetModalDialogHook([&](QDialog&) { return c.loop; });
        EXPECT_EQ(dlg.DoModal(), c.answer) << "loop " << c.loop;
    }
}

TEST_F(ModalDialogTest, ADialogMayGiveItsOwnAnswer) {
    AnswerOnlyCancel dlg;
    SetModalDialogHook([](QDialog&) { return static_cast<int>(QDialog::Accepted); });
    EXPECT_EQ(dlg.DoModal(), 2);
}

}  // namespace
