#pragma once
// RebusBoardFiles: a rebus board's saved files and snapshots. It opens a board file (the one the
// child picks in the open dialog, or a named challenge board), saves the board through the save
// dialog into the child's rebus folder (with a challenge copy when the child asks for one), and
// takes and restores the snapshot the pane keeps while another mode shows. It remembers the
// board file last opened or restored, which a snapshot carries. The board owns it and hands it
// the boxes (BoardBoxes); the pane runs the dialogs.
//
// A board file is the 'FIHd' header with its thumbnail (RebusBoardPrinter::MakeThumbnail), then
// the board stream (BoardBoxes::Read and Write).

#include <cstdint>
#include <memory>

class BoardBoxes;
class XDirSpec;
class XFileSpec;
struct RebusBoardState;

class RebusBoardFiles {
public:
    static constexpr int32_t kRebusFolderText = 580010;
    static constexpr int32_t kBaseNameText = 580011;
    static constexpr int32_t kExtensionText = 580014;
    static constexpr int32_t kFileDialogBase = 504040;

    // The boxes' pane may be null: no dialogs, nothing opened or saved through them.
    explicit RebusBoardFiles(BoardBoxes &boxes);
    ~RebusBoardFiles();
    RebusBoardFiles(const RebusBoardFiles &) = delete;
    RebusBoardFiles &operator=(const RebusBoardFiles &) = delete;

    // A board file: the given one (challenge mode only), or the one the child picks in the open
    // dialog (null). 1 when a board was read.
    int32_t Open(const XFileSpec *file);
    // Through the save dialog into the child's rebus folder, and a challenge copy when the
    // child asks for one; 1 when saved. A failure shows its text and leaves no new file.
    int32_t Save();
    // The board as the pane keeps it while another mode shows; the caller owns it.
    std::unique_ptr<RebusBoardState> TakeSnapshot() const;
    // Nothing for null.
    void RestoreSnapshot(const RebusBoardState *state);

    // The board file last opened or restored; null when none.
    const XFileSpec *GetFile() const { return file_.get(); }
    // The board was emptied: it came from no file any more.
    void ForgetFile();

private:
    // Reads a named challenge board file; 1 when it was read.
    int32_t OpenFile(const XFileSpec &file);
    XDirSpec RebusFolder() const;

    BoardBoxes &boxes_;
    std::unique_ptr<XFileSpec> file_;
};
