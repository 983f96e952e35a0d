/*
 * Checks that without an installed backend or dialog a print job fails with a reason and the
 * dialog counts as cancelled, and that an installed dialog receives the caller's choice and can
 * change it.
 */
#include "platform/Print.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class OneChoiceDialog final : public PrintDialog {
public:
    bool Run(PrinterChoice &choice, bool setupOnly) override {
        lastSetupOnly = setupOnly;
        opened = choice;
        choice.pdfPath = "chosen.pdf";
        return true;
    }
    bool lastSetupOnly = false;
    PrinterChoice opened;
};

} // namespace

TEST(PrintTest, WithoutABackendEveryJobFailsAndSaysWhy) {
    auto job = GetPrintBackend().OpenJob(PrinterChoice{"", "x.pdf", 0});
    EXPECT_FALSE(job->StartDoc(""));
    EXPECT_FALSE(job->StartPage());
    EXPECT_FALSE(job->EndDoc());
    EXPECT_NE(job->ErrorText().find("cannot print"), std::string::npos);
    EXPECT_EQ(DefaultPrinterName(), "");
}

TEST(PrintTest, WithoutADialogTheChoiceIsCancelled) {
    PrinterChoice choice{"office", "", 0};
    EXPECT_FALSE(GetPrintDialog().Run(choice, false));
    EXPECT_EQ(choice, (PrinterChoice{"office", "", 0}));

    OneChoiceDialog dialog;
    SetPrintDialog(&dialog);
    EXPECT_TRUE(GetPrintDialog().Run(choice, true));
    EXPECT_TRUE(dialog.lastSetupOnly);
    EXPECT_EQ(dialog.opened.printerName, "office");
    EXPECT_EQ(choice.pdfPath, "chosen.pdf");
    // The installed dialog is a local object, so it must be taken out before the test returns;
    // null brings back the default that cancels.
    SetPrintDialog(nullptr);
    EXPECT_FALSE(GetPrintDialog().Run(choice, false));
}
