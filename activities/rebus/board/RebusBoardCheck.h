#pragma once
// RebusBoardCheck: the judging of a rebus board's words and the guide's answers to it. The check
// either finds the whole board right (every box shows its answer, the score, perhaps a bonus) or
// has the pointer show the right words one by one and then moves on to the first wrong box;
// hints, the answer shown, the idle prompt and the hint sprites the sequences' markers switch go
// with it. The board owns it and hands it the boxes (BoardBoxes). Its sequences play through the
// pane, whose done commands come back to SolveBoxForCommand (550001-550008) and FinishCheck
// (550010).

#include <cstdint>
#include <memory>
#include <vector>

class BoardBoxes;
class TSequenceAnimation;
class WordBox;
class XAnimation;
class XAnimationLayer;

class RebusBoardCheck {
public:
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

    // The pointer's animation goes on the boxes' layer; their pane (may be null: nothing plays)
    // plays the sequences.
    explicit RebusBoardCheck(BoardBoxes &boxes);
    ~RebusBoardCheck();
    RebusBoardCheck(const RebusBoardCheck &) = delete;
    RebusBoardCheck &operator=(const RebusBoardCheck &) = delete;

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

    int16_t GetRepeatCount() const { return repeatCount_; }
    // For tests that start a check from a given count.
    void SetRepeatCount(int16_t count) { repeatCount_ = count; }
    WordBox *GetNextBox() const;
    // The board's boxes are going: no check moves on to one of them.
    void ForgetNextBox();
    TSequenceAnimation *GetPointerAnimation() const { return pointerAnimation_.get(); }

private:
    // The whole board is right: every box shows its answer, the score and perhaps a bonus.
    void CheckSolvedBoard();
    // Some boxes are right: the pointer shows them one by one and the check finishes after.
    void PointOutRightWords();
    // The board's boxes in list order.
    std::vector<WordBox *> Boxes() const;
    // Through the pane; without a done command: none.
    void Play(int32_t sequenceId);
    void Play(int32_t sequenceId, int32_t doneCommand, XAnimation *animation);

    BoardBoxes &boxes_;
    int16_t repeatCount_ = 0;
    std::unique_ptr<TSequenceAnimation> pointerAnimation_;
};
