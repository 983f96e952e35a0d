#pragma once
// BoardBoxes: what a rebus board and its parts (the check, the files, the printer) share: the
// word boxes in slot order with the word group they belong to, the answer line, what the pane
// handed the board (its layer, mode and the pane itself), the score and the box a check moves on
// to. The board owns it and hands it to each part when it makes them, so a part works on the
// boxes without reaching back into the board; the board keeps the tools (easel, word list,
// sticker picker, samples) and the loading of puzzles.
//
// The board stream (board files and 'REB ' resources, after the stream and 'FIHd' headers): the
// magic 500030, the answer line's text as an XString, the box count and that many word-box
// records in slot order. Records past the eighth are read and dropped: the board has eight slots.

#include <cstdint>
#include <memory>
#include <vector>

class CTextBoxGroup;
class CTextBuffer;
class MRebusPane;
class MWordBoxBoard;
class RestrainedTextBox;
class WordBox;
class XAnimationLayer;
class XInStream;
class XOutStream;

// The mode of the board and of the pane; the pane's kNoRebusMode means no mode yet.
enum RebusMode : int32_t {
    kRebusEditMode = 0,
    kRebusPlayMode = 1,
    kRebusChallengeMode = 2,
    kNoRebusMode = 8,
};

class BoardBoxes {
public:
    static constexpr int32_t kMaxBoxes = 8;
    static constexpr int32_t kBoardMagic = 500030;
    static constexpr int32_t kNoBoardText = 580110;

    // `board` is what each box calls back; `pane` may be null.
    BoardBoxes(MWordBoxBoard &board, XAnimationLayer *layer, int32_t mode, MRebusPane *pane);
    ~BoardBoxes();
    BoardBoxes(const BoardBoxes &) = delete;
    BoardBoxes &operator=(const BoardBoxes &) = delete;

    XAnimationLayer *GetLayer() const { return layer_; }
    MRebusPane *GetPane() const { return pane_; }
    int32_t GetMode() const { return mode_; }
    bool IsEditMode() const { return mode_ == kRebusEditMode; }
    // 1 when the puzzle went well: the check scores the board, and a board just loaded or
    // restored counts as 1.
    int32_t GetScore() const { return score_; }
    void SetScore(int32_t score) { score_ = score; }

    // The board makes the answer line and the word group; they go when it says so (null).
    RestrainedTextBox *GetAnswerLine() const { return answerLine_.get(); }
    void SetAnswerLine(std::unique_ptr<RestrainedTextBox> line);
    CTextBoxGroup *GetWordGroup() const { return wordGroup_.get(); }
    void SetWordGroup(std::unique_ptr<CTextBoxGroup> group);

    // ---- The boxes ----
    int32_t GetBoxCount() const { return static_cast<int32_t>(boxes_.size()); }
    // Null outside the list.
    WordBox *GetBoxAt(int32_t index) const;
    // -1 when not on the board.
    int32_t FindBox(const WordBox *box) const;
    // The word group's current box; null when none.
    WordBox *GetCurrentBox() const;
    bool HasContent() const;
    bool HasCompleteWord() const;
    // WordBox::SetBlockFade on every box; the box count.
    int32_t SetBlockFades(bool fade);
    // Every box goes, the last first; a check no longer moves on to one of them.
    void DeleteBoxes();
    // The box joins the word group inactive, at the end of the list.
    void AppendBox(std::unique_ptr<WordBox> box);
    // An empty box in the slot, appended.
    void AppendEmptyBox(int32_t slot);
    // Boxes made for an empty board: appended, then each joins the word group and takes its
    // slot with its cursor regions.
    void PlaceBoxes(std::vector<std::unique_ptr<WordBox>> boxes);
    void MoveBox(int32_t from, int32_t to);

    // ---- Focus ----
    void FocusBox(WordBox *box);
    void FocusBoxAt(int32_t index);
    // With the boxes' fades held, so that the change of focus shows at once.
    void FocusBoxWithFade(WordBox *box);
    // Makes the group the pane's active one (and activates it).
    void ActivateGroup(CTextBoxGroup *group, bool activate) const;
    void ActivateWordGroup() const;

    // The box a check moves on to when it finishes; null when none.
    WordBox *GetNextBox() const { return nextBox_; }
    void SetNextBox(WordBox *box) { nextBox_ = box; }

    // ---- The board stream ----
    // A stream that is no board shows text 580110 and changes nothing; stream failures
    // (CException) go to the caller.
    void Read(XInStream &stream);
    void Write(XOutStream &stream) const;
    // The text at the end of the answer line, the caret after it.
    void SetAnswerText(const CTextBuffer &text);

private:
    void JoinWordGroup(WordBox &box);

    MWordBoxBoard &board_;
    XAnimationLayer *layer_;
    int32_t mode_;
    MRebusPane *pane_;
    int32_t score_ = 1;
    std::unique_ptr<RestrainedTextBox> answerLine_;
    std::unique_ptr<CTextBoxGroup> wordGroup_;
    std::vector<std::unique_ptr<WordBox>> boxes_;
    WordBox *nextBox_ = nullptr;
};
