#pragma once
// RebusBoard: the puzzle surface of the Rebus activity: the answer line across the top (a
// RestrainedTextBox) and up to eight word boxes in two rows, each with its strip of pictures.
// The child solves a rebus by typing the word each strip stands for, or builds one in edit mode
// by typing the sentence and the words and dropping stickers into the strips.
//
// The board loads a puzzle from a generated rebus problem, from a 'REB ' resource or from a saved
// board file; it opens the art easel and the word list and, in edit mode, keeps the sticker
// picker (the word list: BoardWordList; the sample rebuses: RebusSamples). It reaches its pane
// through the MRebusPane it was made with. The boxes, the answer line and the board stream are
// BoardBoxes', which the board hands to its parts: judging the child's words (the check, hints,
// the answer) is RebusBoardCheck's; the files and snapshots are RebusBoardFiles', the printed page
// and the thumbnail RebusBoardPrinter's.

#include "activities/rebus/board/BoardBoxes.h"
#include "activities/rebus/board/BoardWordList.h"
#include "activities/rebus/board/MRebusBoard.h"
#include "activities/rebus/board/RebusSamples.h"
#include "activities/rebus/words/MWordBoxBoard.h"
#include "framework/core/XRect.h"

#include <cstdint>
#include <memory>
#include <vector>

class ArtistEasle;
class CTextBoxGroup;
class MRebusPane;
class MediaPlayer;
class RebusBoardCheck;
class RebusBoardFiles;
class RestrainedTextBox;
class StickerPicker;
class WordBox;
class WordListBox;
class XAnimation;
class XAnimationLayer;
class XInStream;
class XOutStream;

class RebusBoard : public MRebusBoard, public MWordBoxBoard {
public:
    static constexpr XRect kAnswerLineRect{155, 20, 615, 40};
    static constexpr int32_t kAnswerLineFont = 500203;
    static constexpr int32_t kMaxBoxes = BoardBoxes::kMaxBoxes;

    // The board stream (BoardBoxes).
    static constexpr int32_t kBoardMagic = BoardBoxes::kBoardMagic;
    static constexpr int32_t kNoBoardText = BoardBoxes::kNoBoardText;

    // An empty board on the pane's animation layer in the mode (a RebusMode).
    // `pane` (may be null) plays the board's sequences and runs its dialogs.
    RebusBoard(XAnimationLayer *layer, int32_t mode, MRebusPane *pane);
    ~RebusBoard() override;
    RebusBoard(const RebusBoard &) = delete;
    RebusBoard &operator=(const RebusBoard &) = delete;

    // ---- Loading ----
    // Edit mode's blank board: eight empty word boxes; the caret starts in the answer line.
    void StartNewBoard();
    void LoadProblem(RebusProblem &problem) override;
    // The board of the 'REB ' resource; a failure to read is dropped, the board as far as read.
    void LoadPuzzle(int32_t resourceId) override;
    int32_t GetResultFlag() const override { return boxes_.GetScore(); }
    // Deletes every box and the file and empties the answer line.
    void Reset();

    // ---- The board stream ----
    // The body of a board stream. A stream that is no board shows text 580110 and changes
    // nothing; stream failures (CException) go to the caller.
    void Read(XInStream &stream) { boxes_.Read(stream); }
    void Write(XOutStream &stream) { boxes_.Write(stream); }
    // What the board's parts share: its boxes, answer line, mode and score.
    BoardBoxes &GetBoxes() { return boxes_; }
    const BoardBoxes &GetBoxes() const { return boxes_; }
    // Its files and snapshots (the printed page and the thumbnail: RebusBoardPrinter).
    RebusBoardFiles &GetFiles() const { return *files_; }

    // ---- Play ----
    // The check, hints, the answer and the idle prompt.
    RebusBoardCheck &GetCheck() const { return *check_; }

    // ---- Boxes and focus ----
    // The word group's current box; null when none.
    WordBox *GetCurrentBox() const { return boxes_.GetCurrentBox(); }
    void FocusBoxAt(int32_t index) { boxes_.FocusBoxAt(index); }
    void FocusBox(WordBox *box) override { boxes_.FocusBox(box); }
    // WordBox::SetBlockFade on every box; the box count.
    int32_t SetBlockFades(bool fade) { return boxes_.SetBlockFades(fade); }
    // -1 when not on the board.
    int32_t FindBox(const WordBox *box) const { return boxes_.FindBox(box); }
    // Null outside the list.
    WordBox *GetBoxAt(int32_t index) const { return boxes_.GetBoxAt(index); }
    void MoveBox(int32_t from, int32_t to) { boxes_.MoveBox(from, to); }
    bool HasBoxes() const { return boxes_.GetBoxCount() != 0; }
    bool HasContent() const { return boxes_.HasContent(); }
    bool HasCompleteWord() const { return boxes_.HasCompleteWord(); }
    void Show();
    void Hide();
    // Stops the current box's media, the sticker picker's cells and the easel's cell.
    void StopActivity();
    // A dropped player: into the open easel, else the current box; the caller keeps it.
    void AddMediaPlayer(MediaPlayer *player);

    // ---- Tools ----
    void OpenEasel();
    // The finished picture (null: thrown away) becomes a sticker; the easel goes.
    void CloseEasel(MediaPlayer *result);
    void OpenWordList();
    // With ok the selected word goes into the current box.
    void CloseWordList(bool ok);
    // The next (or previous) row of the sample rebuses; edit mode only.
    void StepSample(bool backward);

    // ---- MWordBoxBoard ----
    bool IsCurrentBox(const WordBox *box) const override;
    bool IsEaselOpen() const override { return easel_ != nullptr; }
    bool IsStopping() const override { return stopping_; }
    int16_t GetCaptionHintCount() const override { return captionHints_; }
    void SetCaptionHintCount(int16_t count) override { captionHints_ = count; }
    int32_t GetBoxCount() const override { return boxes_.GetBoxCount(); }
    WordBox *GetBox(int32_t index) const override { return GetBoxAt(index); }
    void MoveBox(WordBox *box, int32_t index) override;
    void StartBoxDrag(WordBox *box, const XEvent &press) override;

    // ---- State ----
    // The module stops: from now on the boxes leave the focus alone while they close.
    void SetStopping() { stopping_ = true; }
    int32_t GetMode() const { return boxes_.GetMode(); }
    int32_t GetScore() const { return boxes_.GetScore(); }
    RestrainedTextBox *GetAnswerLine() const { return boxes_.GetAnswerLine(); }
    CTextBoxGroup *GetAnswerGroup() const { return answerGroup_.get(); }
    CTextBoxGroup *GetWordListGroup() const { return wordList_.GetGroup(); }
    CTextBoxGroup *GetWordGroup() const { return boxes_.GetWordGroup(); }
    StickerPicker *GetStickerPicker() const { return stickerPicker_.get(); }
    ArtistEasle *GetEasel() const { return easel_.get(); }
    WordListBox *GetWordList() const { return wordList_.GetBox(); }
    // -1 before the first sample (and off an edit board).
    int32_t GetSampleRow() const { return samples_ ? samples_->GetRow() : -1; }

private:
    void MakeProblemBoxes(RebusProblem &problem);
    void SetBoxesActive(bool active);
    bool IsEditMode() const { return boxes_.IsEditMode(); }

    // Made first: the parts are handed it.
    BoardBoxes boxes_;
    std::unique_ptr<CTextBoxGroup> answerGroup_;
    std::unique_ptr<StickerPicker> stickerPicker_;
    std::unique_ptr<ArtistEasle> easel_;
    BoardWordList wordList_;
    // Edit mode only.
    std::unique_ptr<RebusSamples> samples_;
    std::unique_ptr<RebusBoardCheck> check_;
    std::unique_ptr<RebusBoardFiles> files_;
    bool stopping_ = false;
    int16_t captionHints_ = 0;
};
