#pragma once
// The printed registration form: a framed mailing page with the maker's address and fax number,
// then the answers in titled blocks under a running header ("... Registration - Consumer
// Version", "Page n"), in a fixed-pitch bold face, 75 characters to the line.
//
// Layout, in device units of the chosen printer: the body font is 12 points high (14 on the
// mailing page); body line n of a page is drawn at y = (n + 5) x lineHeight, and a page holds
// body lines 0 to linesPerPage, where linesPerPage = (page height - 7 x lineHeight) /
// lineHeight. The header sits on line 2 with two rules below it; a dashed rule and a blank line
// part the blocks.
//
// Every line is printed exactly once: a page breaks before the line that would fall below the
// last body line, inside a block as well as between blocks, so a long block runs on over as many
// pages as it needs. A failure of the printer (or of the PDF file) drops the whole document and
// shows the printer's own reason once; a page too small to hold one body line is refused before
// anything is printed.
//
// Blocks are plain lists of lines: an answer of any text, "-1" included, is printed as typed.

#include "companions/register/RegAnswers.h"
#include "platform/Print.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class RegistrationForm {
public:
    using Block = std::vector<std::string>;

    static constexpr const char *kDocumentName = "Online Registration";
    // The fixed-pitch face of the form.
    static constexpr const char *kFaceName = "Liberation Mono";
    static constexpr int32_t kFaceWeight = 700;
    static constexpr int32_t kBodyPoints = 12;
    static constexpr int32_t kMailingPoints = 14;
    static constexpr size_t kColumns = 75;
    static constexpr int32_t kPenWidth = 10;
    static constexpr int32_t kFrameInset = 10;

    // `answers` must outlive the form; `registerDat` gives the mailing page's address.
    RegistrationForm(const RegAnswers &answers, std::filesystem::path registerDat);

    // The whole job: the print dialog (platform::GetPrintDialog; a PDF file stands for printing
    // to a file), then the document on the chosen printer. False when the dialog was cancelled
    // or the document failed (the reason was shown).
    bool PrintRegistrationForm();
    // The document on `job`, without the dialog.
    bool PrintOnJob(platform::PrintJob &job);

    // Sets the layout from the job's page and resolution; false when the page holds no body
    // line (or the job can't tell its page).
    bool SetUpPrintPage(platform::PrintJob &job);
    void ReleasePrintObjects();

    void PrintPageHeader(platform::PrintJob &job);
    void PrintMailingPage(platform::PrintJob &job);
    Block BuildMailingLines() const;

    // The block's lines from `first` on, each at the next body line.
    void PrintLines(platform::PrintJob &job, const Block &block, size_t first);
    void PrintBlankLine(platform::PrintJob &job);
    void PrintSeparator(platform::PrintJob &job);

    static Block BuildNameBlock(const RegAnswers &answers);
    static Block BuildChildrenBlock(const RegAnswers &answers);
    static Block BuildProductsBlock(const RegAnswers &answers);
    static Block BuildSurveyBlock(const RegAnswers &answers);
    static Block BuildInventoryBlock(const RegAnswers &answers);
    static Block BuildCommentsBlock(const RegAnswers &answers);

    // The layout state.
    int32_t LineHeight() const { return lineHeight_; }
    int32_t LeftMargin() const { return leftMargin_; }
    int32_t TextWidth() const { return textWidth_; }
    int32_t CurrentLine() const { return currentLine_; }
    int32_t LinesPerPage() const { return linesPerPage_; }
    int32_t PageNumber() const { return pageNumber_; }
    const platform::PrintFont &BodyFont() const { return bodyFont_; }

private:
    // Records a failed page call; later drawing is skipped.
    void Check(bool ok) { failed_ = failed_ || !ok; }
    // Makes room for one more body line: a new page when the current one is full.
    void NextBodyLine(platform::PrintJob &job);
    void DrawBodyLine(platform::PrintJob &job, const std::string &text);
    void DrawRule(platform::PrintJob &job, int32_t y, platform::PrintLineStyle style);

    const RegAnswers &answers_;
    std::filesystem::path registerDat_;

    platform::PrintFont bodyFont_;
    int32_t dpiY_ = 0;
    int32_t horzRes_ = 0;
    int32_t vertRes_ = 0;
    int32_t lineHeight_ = 0;
    int32_t leftMargin_ = 0;
    int32_t textWidth_ = 0;
    int32_t currentLine_ = 0;
    int32_t linesPerPage_ = 0;
    int32_t pageNumber_ = 1;
    bool failed_ = false;
};
