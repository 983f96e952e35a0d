/*
 * Lends a scanner another source for a scope; the old one is read before the switch, so nested
 * savers unwind correctly.
 */
#include "text/CTextScannerTextSaver.h"

#include "text/CTextScanner.h"

CTextScannerTextSaver::CTextScannerTextSaver(CTextScanner *scanner, CTextBuffer *text)
    : scanner_(scanner), saved_(scanner != nullptr ? scanner->GetSource() : nullptr) {
    if (scanner_ != nullptr) {
        scanner_->SetSource(text);
    }
}

CTextScannerTextSaver::~CTextScannerTextSaver() {
    if (scanner_ != nullptr) {
        scanner_->SetSource(saved_);
    }
}
