// The program's own boxes run through the modal hook like every other
// dialog: the About box of the Help menu and the print setup of the File
// menu, the latter on the program's printer.
#include "ShellTestSupport.h"

#include <QPageSetupDialog>
#include <string>
#include <vector>

#include "app/CAboutDlg.h"
#include "app/CCommandTable.h"
#include "command/CommandIds.h"
#include "panels/CDialogTemplate.h"

namespace {

TEST_F(ShellTest, AboutAndPrintSetupRunThroughTheModalHook) {
    ASSERT_TRUE(Start());
    std::vector<std::string> seen;
    QPrinter* setupPrinter = nullptr;
    SetModalDialogHook([&](QDialog& d) {
        if (dynamic_cast<CAboutDlg*>(&d)) {
            seen.push_back("about");
        } else if (auto* setup = dynamic_cast<QPageSetupDialog*>(&d)) {
            seen.push_back("print setup");
            setupPrinter = setup->printer();
        } else {
            seen.push_back("other");
        }
        return static_cast<int>(QDialog::Rejected);
    });
    ASSERT_TRUE(Frame()->Commands().Execute(ID_APP_ABOUT));
    ASSERT_TRUE(Frame()->Commands().Execute(ID_FILE_PRINT_SETUP));
    EXPECT_EQ(seen, (std::vector<std::string>{"about", "print setup"}));
    EXPECT_EQ(setupPrinter, m_app->Printer());
}

}  // namespace
