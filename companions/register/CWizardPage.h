#pragma once
// What every page of the registration wizard shares: it is built on its dialog template (each
// control's object name is its id), shows the product art in control 1111, learns its sheet when
// it is first initialised, and answers the sheet's questions: its one-time initialisation, its
// activation, its Next and Back handlers and whether the wizard may be cancelled.
//
// Values never pass through the controls on their own: a page reads its controls in its Next
// handler and writes them in its initialisation. Single-line answers are stored with control
// characters blanked, since both places they end up (the TAB-separated record and Tovane.ini)
// are line-based.

#include <QWizardPage>

#include <map>
#include <string>
#include <vector>

class CArtStatic;
class CMyPropertySheet;
class QLineEdit;
class QPlainTextEdit;
class RegisterFolders;
struct CommentAnswers;

class CWizardPage : public QWizardPage {
public:
    CWizardPage(int templateId, const RegisterFolders &folders);

    int TemplateId() const { return templateId_; }

    // The page's handlers, as the sheet calls them.
    virtual void OnInitDialog();
    virtual void OnSetActive() {}
    virtual int OnWizardNext() { return 0; }
    virtual void OnWizardBack() {}
    // Whether the wizard may close: the sheet's cancel confirmation.
    virtual int OnQueryCancel();

    // Empties the page's answers.
    virtual void ResetAnswers() {}
    // Releases the answers once the main dialog has copied them.
    virtual void FreeAnswers() { ResetAnswers(); }

    // The control with that id, or null.
    QWidget *Control(int id) const;
    template <class T> T *Item(int id) const { return static_cast<T *>(Control(id)); }

    CArtStatic *Art() const { return art_; }
    CMyPropertySheet *Sheet() const { return sheet_; }

    // Lines of a comment box as it lays them out (a wrapped line is a line of its own; an empty
    // box is one empty line), each cut to 99 characters.
    static std::vector<std::string> CommentBoxLines(QPlainTextEdit &box);
    // The comments of a box: its lines joined by blanks, trailing white space dropped, cut to 99
    // characters, TABs made blanks; and the lines themselves.
    static void CollectComments(QPlainTextEdit &box, CommentAnswers &answers);
    // Keeps a comment box to `limit` characters: input that would make it longer is refused.
    static void LimitText(QPlainTextEdit &box, int limit);
    // Limits typing to `limit` characters (and, when given, to the characters of `allowed`)
    // without cutting a longer text put there by the program.
    static void LimitText(QLineEdit &edit, int limit, const char *allowed = nullptr);

protected:
    // The edit's text as one clean line, UTF-8.
    std::string LineText(int id) const;
    void SetLineText(int id, const std::string &text);
    bool IsChecked(int id) const;
    void SetChecked(int id, bool checked);
    // "1" when the box is ticked, else empty.
    std::string CheckAnswer(int id) const;
    // Tovane.ini [Registration] `key`, as read into a buffer of `bufferSize` characters.
    std::string ReadRegistration(const char *key, size_t bufferSize) const;
    // The sheet's message dialog, then the focus into the field; -1 for the Next handler.
    int RefuseNext(int stringId, int focusId);

    const RegisterFolders &folders_;
    CMyPropertySheet *sheet_ = nullptr;

private:
    // Qt's own page hooks do nothing: the sheet runs the handlers above.
    void initializePage() override {}
    void cleanupPage() override {}

    int templateId_;
    std::map<int, QWidget *> controls_;
    CArtStatic *art_ = nullptr;
};
