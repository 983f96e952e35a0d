/*
 * Shows Qt's page set-up or print dialog on a temporary QPrinter filled from the caller's choice,
 * then copies the accepted printer or PDF path back.
 */
#include "platform/qt/QtPrintDialog.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace platform {

bool QtPrintDialog::Run(PrinterChoice &choice, bool setupOnly) {
    QPrinter printer(QPrinter::HighResolution);
    if (!choice.printerName.empty()) {
        printer.setPrinterName(QString::fromStdString(choice.printerName));
    } else if (!choice.pdfPath.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(choice.pdfPath));
    }
    int result = 0;
    if (setupOnly) {
        QPageSetupDialog dialog(&printer);
        result = dialog.exec();
    } else {
        QPrintDialog dialog(&printer);
        result = dialog.exec();
    }
    if (result != QDialog::Accepted) {
        // Cancelling leaves the caller's choice untouched.
        return false;
    }
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        // The side not chosen is cleared; a printer name left beside the path would win when the
        // choice is next used.
        choice.printerName.clear();
        choice.pdfPath = printer.outputFileName().toStdString();
    } else {
        choice.printerName = printer.printerName().toStdString();
        choice.pdfPath.clear();
    }
    return true;
}

} // namespace platform
