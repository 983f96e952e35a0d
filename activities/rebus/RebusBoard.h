#pragma once
// RebusBoard: the puzzle surface of the Rebus activity: the answer line across the top (a
// RestrainedTextBox) and up to eight word boxes in two rows, each with its strip of pictures.
// The child solves a rebus by typing the word each strip stands for, or builds one in edit mode
// by typing the sentence and the words and dropping stickers into the strips.
//
// The board loads a puzzle from a generated rebus problem, from a 'REB ' resource or from a saved
// board file; it judges the child's words (CheckAnswer), gives hints, shows the answer, opens the
// art easel and the word list and, in edit mode, keeps the sticker picker. It reaches its pane
// through CurrentRebusPane(): the media sequences it plays come back as done commands that the
// pane hands to SolveBoxForCommand and FinishCheck.
//
// The board stream (board files and 'REB ' resources, after the stream and 'FIHd' headers): the
// magic 500030, the answer line's text as an XString, the box count and that many word-box
// records in slot order. Records past the eighth are read and dropped: the board has eight slots.

#include "activities/rebus/MRebusBoard.h"
#include "activities/rebus/MWordBoxBoard.h"
#include "activities/rebus/RebusBoardState.h"
#include "framework/core/XRect.h"

#include <cstdint>
#include <memory>
#include <vector>

class ArtistEasle;
class CTextBoxGroup;
class LookupTable;
class MediaPlayer;
class RestrainedTextBox;
class StickerPicker;
class TSequenceAnimation;
class WordBox;
class WordListBox;
class XAnimation;
class XAnimationLayer;
class XDirSpec;
class XFileSpec;
class XInStream;
class XOutStream;
class XPixelMap;

// The mode of the board and of the pane; the pane's kNoRebusMode means no mode yet.
enum RebusMode : int32_t {
    kRebusEditMode = 0,
    kRebusPlayMode = 1,
    kRebusChallengeMode = 2,
    kNoRebusMode = 8,
};

class RebusBoard : public MRebusBoard, public MWordBoxBoard {
public:
    static constexpr XRect kAnswerLineRect{155, 20, 615, 40};
    static constexpr int32_t kAnswerLineFont = 500203;
    static constexpr int32_t kMaxBoxes = 8;
    static constexpr int32_t kSampleTable = 503100;
    // The word list: its place, first letter and rows per column.
    static constexpr XPoint kWordListPoint{134, 212};
    static constexpr char kWordListFirstLetter = 'A';
    static constexpr int32_t kWordListRows = 13;

    // Files.
    static constexpr int32_t kBoardMagic = 500030;
    static constexpr int32_t kRebusFolderText = 580010;
    static constexpr int32_t kBaseNameText = 580011;
    static constexpr int32_t kExtensionText = 580014;
    static constexpr int32_t kNoBoardText = 580110;
    static constexpr int32_t kFileDialogBase = 504040;
    static constexpr int32_t kThumbnailSize = 64;
    static constexpr int32_t kThumbnailStrip = 8;

    // Printing: the picture cell, the '+' sign sprite, the margin and the row step.
    static constexpr int32_t kCellWidth = 66;
    static constexpr int32_t kCellHeight = 56;
    static constexpr int32_t kPlusSprite = 500248;
    static constexpr int32_t kPrintMargin = 50;
    static constexpr int32_t kPrintRowStep = 86;
    static constexpr int32_t kPrintHeight = 708;

    // The check's media sequences and done commands.
    static constexpr int32_t kAllRightSequence = 520039;
    static constexpr int32_t kBonusSequence = 520900;
    static constexpr int32_t kSolvedSequence = 821001;
    static constexpr int32_t kSolvedDone = 581000;
    static constexpr int32_t kNoneRightSequence = 520057;
    static constexpr int32_t kFirstRightBase = 520073;
    static constexpr int32_t kMoreRightBase = 520087;
    static constexpr int32_t kSomeRightSequence = 520051;
    static constexpr int32_t kPointerStartSequence = 550000;
    static constexpr int32_t kPointerBoxBase = 550001;
    static constexpr int32_t kPointerEndSequence = 550009;
    static constexpr int32_t kMoveOnSequence = 520054;
    static constexpr int32_t kWrongLeftBase = 520080;
    static constexpr int32_t kFinishCheckDone = 550010;
    static constexpr int32_t kPointerTracks = 4;
    // Hints, the answer and the idle prompt.
    static constexpr int32_t kAllRightHint = 520058;
    static constexpr int32_t kCurrentRightHint = 520059;
    static constexpr int32_t kShowAnswerSequence = 821002;
    static constexpr int32_t kIdleTypedPrompt = 520005;
    static constexpr int32_t kIdleEmptyPrompt = 520072;
    // The markers of the Rebus media sequences (OnMediaMarker).
    static constexpr int32_t kCellHintsOn = 521000;
    static constexpr int32_t kCellHintsOff = 521001;
    static constexpr int32_t kSignHintsOn = 521002;
    static constexpr int32_t kSignHintsOff = 521003;
    static constexpr int32_t kAllHintSpritesOn = 521004;
    static constexpr int32_t kAllHintSpritesOff = 521005;
    static constexpr int32_t kHintSpriteOn = 521006;
    static constexpr int32_t kHintSpriteOff = 521007;
    static constexpr int32_t kCellAndSignHintsOn = 521008;
    static constexpr int32_t kCellAndSignHintsOff = 521009;

    // An empty board on the pane's animation layer in the mode (a RebusMode).
    RebusBoard(XAnimationLayer *layer, int32_t mode);
    ~RebusBoard() override;
    RebusBoard(const RebusBoard &) = delete;
    RebusBoard &operator=(const RebusBoard &) = delete;

    // ---- Loading ----
    // Edit mode's blank board: eight empty word boxes; the caret starts in the answer line.
    void StartNewBoard();
    void LoadProblem(RebusProblem &problem) override;
    // The board of the 'REB ' resource; a failure to read is dropped, the board as far as read.
    void LoadPuzzle(int32_t resourceId) override;
    int32_t GetResultFlag() const override { return score_; }
    // Deletes every box and the file and empties the answer line.
    void Reset();

    // ---- The board stream and files ----
    // The body of a board stream. A stream that is no board shows text 580110 and changes
    // nothing; stream failures (CException) go to the caller.
    void Read(XInStream &stream);
    void Write(XOutStream &stream);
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
    // Prints the page (MakePrintPage) through the print dialog, one page. Printing failures
    // (CException) go to the caller.
    void Print();
    // The printed page: the answer line centred at the top, the strips of the boxes with content
    // in rows 86 apart from 50, on white.
    std::unique_ptr<XPixelMap> MakePrintPage();
    // The 64 x 64 thumbnail of a saved board: box i's strip in (0, 8i, 64, 8i + 8), on white.
    std::unique_ptr<XPixelMap> MakeThumbnail();

    // ---- Play ----
    void CheckAnswer();
    void Hint();
    void ShowAnswer();
    void IdlePrompt();
    // The done commands 550001-550008 of a check's pointer sequences.
    void SolveBoxForCommand(int32_t command);
    // The done command 550010 that ends a check's feedback.
    void FinishCheck();
    void OnMediaMarker(int32_t marker);
    // Every box matches its answer; true without boxes.
    bool AllCorrect() const;

    // ---- Boxes and focus ----
    // The word group's current box; null when none.
    WordBox *GetCurrentBox() const;
    void FocusBoxAt(int32_t index);
    void FocusBox(WordBox *box) override;
    // WordBox::SetBlockFade on every box; the box count.
    int32_t SetBlockFades(bool fade);
    // -1 when not on the board.
    int32_t FindBox(const WordBox *box) const;
    // Null outside the list.
    WordBox *GetBoxAt(int32_t index) const;
    void MoveBox(int32_t from, int32_t to);
    bool HasBoxes() const { return !boxes_.empty(); }
    bool HasContent() const;
    bool HasCompleteWord() const;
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
    int32_t GetBoxCount() const override { return static_cast<int32_t>(boxes_.size()); }
    WordBox *GetBox(int32_t index) const override { return GetBoxAt(index); }
    void MoveBox(WordBox *box, int32_t index) override;
    void StartBoxDrag(WordBox *box, const XEvent &press) override;

    // ---- State ----
    // The module stops: from now on the boxes leave the focus alone while they close.
    void SetStopping() { stopping_ = true; }
    int32_t GetMode() const { return mode_; }
    int32_t GetScore() const { return score_; }
    int16_t GetRepeatCount() const { return repeatCount_; }
    // For tests that start a check from a given count.
    void SetRepeatCount(int16_t count) { repeatCount_ = count; }
    WordBox *GetNextBox() const { return nextBox_; }
    RestrainedTextBox *GetAnswerLine() const { return answerLine_.get(); }
    CTextBoxGroup *GetAnswerGroup() const { return answerGroup_.get(); }
    CTextBoxGroup *GetWordListGroup() const { return wordListGroup_.get(); }
    CTextBoxGroup *GetWordGroup() const { return wordGroup_.get(); }
    StickerPicker *GetStickerPicker() const { return stickerPicker_.get(); }
    ArtistEasle *GetEasel() const { return easel_.get(); }
    WordListBox *GetWordList() const { return wordList_.get(); }
    // The board file last opened or restored; null when none.
    const XFileSpec *GetFile() const { return file_.get(); }
    int32_t GetSampleRow() const { return sampleRow_; }
    TSequenceAnimation *GetPointerAnimation() const { return pointerAnimation_.get(); }

private:
    // The whole board is right: every box shows its answer, the score and perhaps a bonus.
    void CheckSolvedBoard();
    // Some boxes are right: the pointer shows them one by one and the check finishes after.
    void PointOutRightWords();
    // Reads a named challenge board file; 1 when it was read.
    int32_t OpenFile(const XFileSpec &file);
    void DeleteBoxes();
    void AppendBox(std::unique_ptr<WordBox> box);
    void JoinWordGroup(WordBox &box);
    void SetBoxesActive(bool active);
    void MakeProblemBoxes(RebusProblem &problem);
    void SetAnswerText(const XString &text);
    void ActivateWordGroup();
    void FocusFirstBoxWithFade();
    // Through the current Rebus pane; without a done command: none.
    void Play(int32_t sequenceId);
    void Play(int32_t sequenceId, int32_t doneCommand, XAnimation *animation);
    XDirSpec RebusFolder() const;
    bool IsEditMode() const { return mode_ == kRebusEditMode; }

    WordBox *nextBox_ = nullptr;
    int32_t score_ = 1;
    int16_t repeatCount_ = 0;
    int32_t mode_;
    XAnimationLayer *layer_;
    std::unique_ptr<RestrainedTextBox> answerLine_;
    std::unique_ptr<CTextBoxGroup> answerGroup_;
    std::unique_ptr<CTextBoxGroup> wordListGroup_;
    std::unique_ptr<CTextBoxGroup> wordGroup_;
    std::vector<std::unique_ptr<WordBox>> boxes_;
    std::unique_ptr<StickerPicker> stickerPicker_;
    std::unique_ptr<ArtistEasle> easel_;
    std::unique_ptr<WordListBox> wordList_;
    std::unique_ptr<XFileSpec> file_;
    std::unique_ptr<LookupTable> sampleTable_;
    int32_t sampleRow_ = -1;
    std::unique_ptr<TSequenceAnimation> pointerAnimation_;
    bool stopping_ = false;
    int16_t captionHints_ = 0;
};
