#pragma once
// ProblemSetParser: the authoring tool that turns a spreadsheet export into problem-list files.
// Each line of the export is one problem row: its first field names the list (a number of at
// least four digits, which is also the file name: "500000" writes "500000.TEX") and the rest of
// the line is the row as the problem manager reads it (keyword, problem number, ...). Every
// row that is not a review row also adds a line to the review index: its problem number (one
// leading "0" dropped) and its list id.
//
// The files go to the "Problems" folder beside the program, which the parser adds to the
// resource chain, so freshly written lists take the place of those in the archive.
//
// A list field must be digits only: the field becomes a file name, and anything else (a path
// separator, "..") could name a file outside the folder.

#include "framework/core/XDirSpec.h"
#include "text/CTextBuffer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class XFileResourceFetcher;

class ProblemSetParser {
public:
    // The separator that means runs of the text scanner's default delimiters.
    static constexpr unsigned char kDefaultDelimiters = 255;

    // The rows of one import, by list.
    struct ProblemSet {
        std::string field; // the list field as written ("500000")
        int32_t listId = 0;
        CTextBuffer rows; // each row ends with a carriage return
    };
    struct ProblemSets {
        std::vector<ProblemSet> lists; // in the order of their first row
        CTextBuffer reviewIndex;       // number, tab, list id, carriage return per row
    };

    // The "Problems" folder is looked for in `programFolder` (the program's own folder when
    // empty).
    explicit ProblemSetParser(const XDirSpec &programFolder = XDirSpec());
    virtual ~ProblemSetParser();
    ProblemSetParser(const ProblemSetParser &) = delete;
    ProblemSetParser &operator=(const ProblemSetParser &) = delete;

    virtual void Init();
    // Writes every list of the text to the folder (see the class comment). With merge, rows are
    // appended to a list the folder already holds; without, the first row of a list in this
    // text replaces its file and the later ones are appended. The review index goes to
    // "<index id>.TEX" in the folder, or, without an index id, where the user chooses.
    virtual void WriteProblemSets(int32_t number, const CTextBuffer &text, const XDirSpec &folder,
                                  int32_t merge);
    // Asks the user for an export and writes its lists; nothing without the folder or when the
    // user cancels. stripQuotes drops one leading and one trailing double quote of every field.
    virtual void ImportFile(int32_t merge, int32_t stripQuotes);
    // Adds the "Problems" folder to the resource chain when it exists.
    virtual void OpenProblemsFolder();

    // The lists and the review index of an export text.
    static ProblemSets Parse(const CTextBuffer &text, unsigned char separator = '\t');
    // An export text that parses into the same sets.
    static CTextBuffer Export(const ProblemSets &sets, unsigned char separator = '\t');
    // Removes one leading and one trailing double quote of every tab-separated field.
    static void StripQuotes(CTextBuffer &text);

    void SetSeparator(unsigned char separator) { separator_ = separator; }
    // The text id the review index is written under; -1 asks the user for a file.
    void SetIndexId(int32_t id) { indexId_ = id; }
    const XDirSpec *GetFolder() const { return folder_.get(); }
    XFileResourceFetcher *GetSource() const { return source_; }

private:
    unsigned char separator_ = '\t';
    XFileResourceFetcher *source_ = nullptr; // one reference is the parser's
    std::unique_ptr<XDirSpec> folder_;
    XDirSpec programFolder_;
    int32_t indexId_ = -1;
};
