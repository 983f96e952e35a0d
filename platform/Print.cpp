#include "platform/Print.h"

namespace platform {

namespace {

// A program without a printing system: every job fails at its first call, saying so, rather than
// throwing pages away as if they had been printed.
class NullPrintJob final : public PrintJob {
public:
    PrintPageInfo PageInfo() const override { return {}; }
    bool StartDoc(const std::string &) override { return false; }
    bool StartPage() override { return false; }
    bool EndPage() override { return false; }
    bool EndDoc() override { return false; }
    void AbortDoc() override {}
    void DrawPixels(const PrintRect &, const PrintPixels &, const PrintRect *) override {}
    void DrawText(int32_t, int32_t, const std::string &, const PrintFont &, PrintColor) override {}
    PrintTextMetrics MeasureText(const std::string &, const PrintFont &) override { return {}; }
    void DrawLine(int32_t, int32_t, int32_t, int32_t, int32_t, PrintLineStyle,
                  PrintColor) override {}
    void FrameRect(const PrintRect &, int32_t, int32_t, PrintColor) override {}
    std::string ErrorText() const override {
        return "This program was started without a printing system, so it cannot print.";
    }
};

class NullPrintBackend final : public PrintBackend {
public:
    std::unique_ptr<PrintJob> OpenJob(const PrinterChoice &) override {
        return std::make_unique<NullPrintJob>();
    }
    std::string DefaultPrinterName() override { return {}; }
};

class NoPrintDialog final : public PrintDialog {
public:
    bool Run(PrinterChoice &, bool) override { return false; }
};

NullPrintBackend gNullBackend;
NoPrintDialog gNoDialog;
// Printing runs on the UI thread only, like the dialogs that start it.
PrintBackend *gBackend = nullptr;
PrintDialog *gDialog = nullptr;

} // namespace

PrintBackend &GetPrintBackend() {
    return gBackend != nullptr ? *gBackend : gNullBackend;
}

void SetPrintBackend(PrintBackend *backend) {
    gBackend = backend;
}

PrintDialog &GetPrintDialog() {
    return gDialog != nullptr ? *gDialog : gNoDialog;
}

void SetPrintDialog(PrintDialog *dialog) {
    gDialog = dialog;
}

std::string DefaultPrinterName() {
    return GetPrintBackend().DefaultPrinterName();
}

} // namespace platform
