#pragma once
// Printing through Qt PrintSupport: a system printer (CUPS) by name, the system's default
// printer, or a PDF file at a chosen resolution.
//
// Pictures go onto the page as true-colour images with lossless compression, so a PDF holds the
// picture's exact colours; they are stretched without smoothing, as the printed game pictures
// were. A PDF page has no unprintable margin: its printable area is the whole paper.
//
// Jobs need the program's Qt application object (a QGuiApplication or QApplication) for fonts
// and the printer list; a job opened without one fails with a message.
//
// Install it once at start-up:  static QtPrintBackend backend; SetPrintBackend(&backend);

#include "platform/Print.h"

namespace platform {

class QtPrintBackend final : public PrintBackend {
public:
    static constexpr int32_t kDefaultPdfResolution = 600;

    std::unique_ptr<PrintJob> OpenJob(const PrinterChoice &choice) override;
    std::string DefaultPrinterName() override;
};

} // namespace platform
