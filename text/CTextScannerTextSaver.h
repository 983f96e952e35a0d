#pragma once
// CTextScannerTextSaver: points a scanner at a text for the length of a scope and puts the
// scanner's previous source back at its end (nothing happens for a null scanner).

class CTextBuffer;
class CTextScanner;

class CTextScannerTextSaver {
public:
    CTextScannerTextSaver(CTextScanner *scanner, CTextBuffer *text);
    ~CTextScannerTextSaver();
    CTextScannerTextSaver(const CTextScannerTextSaver &) = delete;
    CTextScannerTextSaver &operator=(const CTextScannerTextSaver &) = delete;

private:
    CTextScanner *scanner_;
    CTextBuffer *saved_;
};
