#pragma once
// HelpWindow: the help of this platform, standing in for WinHelp. It shows one of the help
// documents the program ships (resources/HelpDocuments.h) in a read-only browser with a Close
// button; the window's title is the document's own. The contents, index and finder commands all
// open the document at its top: a document this short needs no index of its own. Links inside
// it are not followed, so the document cannot open anything outside itself.

#include <QDialog>

class QTextBrowser;

class HelpWindow : public QDialog {
public:
    // The window over `parent` showing `document`, an HTML text.
    HelpWindow(QWidget *parent, const char *document);

    int DoModal() { return exec(); }

    QTextBrowser *GetBrowser() const { return browser_; }

private:
    QTextBrowser *browser_;
};
