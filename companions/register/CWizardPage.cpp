/*
 * Builds a wizard page from its dialog template and gives derived pages helpers to read, fill,
 * check and limit their controls. The constructor fills the id-to-widget map that Control
 * searches, and the text and check-box helpers reach their widgets through it. The sheet pointer
 * stays null until OnInitDialog has run, so the methods here that use the sheet test it first.
 * Comment boxes are read in two stages: CommentBoxLines yields the lines as laid out, then
 * CollectComments stores them and joins them into one bounded text.
 */
#include "companions/register/CWizardPage.h"

#include "companions/register/CArtStatic.h"
#include "companions/register/CMyPropertySheet.h"
#include "companions/register/DialogTemplateBuilder.h"
#include "companions/register/RegText.h"
#include "companions/register/RegisterFolders.h"
#include "companions/register/RegisterMessages.h"
#include "companions/register/WizardAnswers.h"
#include "platform/ProfileFile.h"
#include "resources/WizardDialogs.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextLayout>
#include <QValidator>

#include <algorithm>
#include <memory>

namespace {

constexpr int kMaxCommentChars = 99;

// Refuses typing that would make the text longer than the limit, or that brings characters
// outside `allowed`; a longer text put there by the program stays whole.
class LengthValidator : public QValidator {
public:
    LengthValidator(QLineEdit &edit, int limit, const char *allowed)
        : QValidator(&edit), limit_(limit),
          allowed_(allowed != nullptr ? QString::fromUtf8(allowed) : QString()),
          size_(edit.text().size()) {
        // The edit holds the proposed text already while it is judged, so the size before the
        // change is followed here.
        QObject::connect(&edit, &QLineEdit::textChanged, this,
                         [this](const QString &text) { size_ = text.size(); });
    }

    // With a limit of 10 and a followed size of 14, an input of 13 passes the length test, while
    // 14 or 15 is Invalid. The character test then looks at the whole input, not just at what was
    // added.
    State validate(QString &input, int &) const override {
        // Over the limit only by shortening a longer value that was read in.
        if (input.size() > limit_ && input.size() >= size_) {
            return Invalid;
        }
        if (!allowed_.isEmpty()) {
            for (const QChar c : input) {
                if (!allowed_.contains(c)) {
                    return Invalid;
                }
            }
        }
        return Acceptable;
    }

private:
    int limit_;
    QString allowed_;
    qsizetype size_;
};

} // namespace

CWizardPage::CWizardPage(int templateId, const RegisterFolders &folders)
    : folders_(folders), templateId_(templateId) {
    // The lookup result is dereferenced at once, so templateId must name an existing wizard
    // template.
    const DialogTemplateBuilder builder(*resources::FindWizardDialog(templateId));
    controls_ = builder.BuildControls(this);
    // The template's picture frame becomes the product art.
    if (auto found = controls_.find(1111); found != controls_.end()) {
        QWidget *frame = found->second;
        art_ = new CArtStatic(folders, this);
        art_->setGeometry(frame->geometry());
        art_->setObjectName(frame->objectName());
        // The art takes the frame's place in the stacking order, which must happen while the frame
        // still exists.
        art_->stackUnder(frame);
        delete frame;
        // The map must point at the replacement, or Control(1111) would return the deleted frame.
        found->second = art_;
    }
}

void CWizardPage::OnInitDialog() {
    // The result is null when the page is in no wizard, or in one that is not a CMyPropertySheet.
    sheet_ = dynamic_cast<CMyPropertySheet *>(wizard());
}

int CWizardPage::OnQueryCancel() {
    // Without a sheet there is nobody to ask, so the answer is 1 and closing is allowed.
    return sheet_ == nullptr || sheet_->ConfirmCancel() ? 1 : 0;
}

QWidget *CWizardPage::Control(int id) const {
    const auto found = controls_.find(id);
    return found != controls_.end() ? found->second : nullptr;
}

std::string CWizardPage::LineText(int id) const {
    // Item casts without a check, so the id must belong to a line edit on this page.
    return reg::BlankControls(Item<QLineEdit>(id)->text().toStdString());
}

void CWizardPage::SetLineText(int id, const std::string &text) {
    Item<QLineEdit>(id)->setText(QString::fromStdString(text));
}

bool CWizardPage::IsChecked(int id) const {
    return Item<QAbstractButton>(id)->isChecked();
}

void CWizardPage::SetChecked(int id, bool checked) {
    Item<QAbstractButton>(id)->setChecked(checked);
}

std::string CWizardPage::CheckAnswer(int id) const {
    return IsChecked(id) ? "1" : "";
}

std::string CWizardPage::ReadRegistration(const char *key, size_t bufferSize) const {
    // One place of the buffer is kept for the terminator, so a size of 100 reads at most 99. A
    // size of 0 would wrap around to a huge limit.
    return platform::ProfileFile(folders_.TovaneIniPath())
        .GetString("Registration", key, "", bufferSize - 1);
}

int CWizardPage::RefuseNext(int stringId, int focusId) {
    if (sheet_ != nullptr) {
        sheet_->ShowMessage(std::string(reg::RegisterString(static_cast<uint32_t>(stringId))));
    }
    Control(focusId)->setFocus(Qt::OtherFocusReason);
    return -1;
}

std::vector<std::string> CWizardPage::CommentBoxLines(QPlainTextEdit &box) {
    std::vector<std::string> lines;
    QTextDocument *document = box.document();
    auto *layout = qobject_cast<QPlainTextDocumentLayout *>(document->documentLayout());
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (layout != nullptr) {
            // The plain-text layout works lazily, so a block not yet shown may have no lines until
            // it is laid out here.
            layout->ensureBlockLayout(block);
        }
        const QString text = block.text();
        const QTextLayout *blockLayout = block.layout();
        const int count = blockLayout != nullptr ? blockLayout->lineCount() : 0;
        // A block without layout lines still gives one entry, so its text is not lost.
        if (count == 0) {
            lines.push_back(text.left(kMaxCommentChars).toStdString());
            continue;
        }
        for (int i = 0; i < count; ++i) {
            const QTextLine line = blockLayout->lineAt(i);
            lines.push_back(
                text.mid(line.textStart(), std::min(line.textLength(), kMaxCommentChars))
                    .toStdString());
        }
    }
    if (lines.empty()) {
        lines.emplace_back();
    }
    return lines;
}

void CWizardPage::CollectComments(QPlainTextEdit &box, CommentAnswers &answers) {
    answers.comments.clear();
    answers.commentLines.clear();
    for (const std::string &line : CommentBoxLines(box)) {
        answers.commentLines.push_back(line);
        answers.comments += line;
        answers.comments += ' ';
    }
    // A box with "Good" and "game" on two lines has become "Good game " here and loses its last
    // blank. If only white space was collected, the search gives npos and the whole text is
    // erased.
    const size_t end = answers.comments.find_last_not_of(" \t\r\n");
    answers.comments.erase(end == std::string::npos ? 0 : end + 1);
    // 99 characters, not bytes: a character typed outside ASCII is never cut in two.
    const QString cut = QString::fromStdString(answers.comments).left(kMaxCommentChars);
    answers.comments = reg::BlankControls(cut.toStdString());
}

void CWizardPage::LimitText(QPlainTextEdit &box, int limit) {
    // The lambda shares this last accepted text between signals. Text already in the box counts as
    // accepted even when over the limit, and can then be shortened step by step.
    auto last = std::make_shared<QString>(box.toPlainText());
    QObject::connect(&box, &QPlainTextEdit::textChanged, &box, [&box, limit, last] {
        const QString now = box.toPlainText();
        if (now.size() > limit && now.size() > last->size()) {
            const QSignalBlocker block(&box);
            // An insertion leaves the cursor behind the new text, so the growth is subtracted to
            // find where it began. With a limit of 99, pasting 5 characters at position 10 of a
            // 98-character text gives 103 and a cursor at 15. The old text returns with the cursor
            // at 10, and the paste is refused whole.
            const qsizetype inserted = now.size() - last->size();
            const qsizetype position =
                std::clamp<qsizetype>(box.textCursor().position() - inserted, 0, last->size());
            box.setPlainText(*last);
            QTextCursor cursor = box.textCursor();
            cursor.setPosition(static_cast<int>(position));
            box.setTextCursor(cursor);
            return;
        }
        *last = now;
    });
}

void CWizardPage::LimitText(QLineEdit &edit, int limit, const char *allowed) {
    // The validator is a child of the edit and is destroyed with it.
    edit.setValidator(new LengthValidator(edit, limit, allowed));
}
