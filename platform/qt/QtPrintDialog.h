#pragma once
// The print dialogs on Qt PrintSupport: the page set-up form or the print dialog, opened on the
// choice given, answering the printer chosen or the PDF file that printing to a file names.
//
// Install it once at start-up, after the Qt application object exists:
//     static QtPrintDialog dialog; SetPrintDialog(&dialog);

#include "platform/Print.h"

namespace platform {

class QtPrintDialog final : public PrintDialog {
public:
    bool Run(PrinterChoice &choice, bool setupOnly) override;
};

} // namespace platform
