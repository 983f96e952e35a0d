#pragma once
// WordBox: one word of a rebus sentence: an editable text box where the child types the word,
// with the strip of pictures and sounds (its MediaBlock) that stands for it. In play the box
// judges the typed word against its answer and answers a wrong one with its WordHints (captions
// first, then the first, second and third letter); in edit mode the typed word is what the board
// saves and the box can be dragged to another slot (WordBoxTracker).
//
// The word-box record: the word as an XString (the typed text when written, read back as the
// answer), then the media block record.

#include "activities/rebus/words/WordHints.h"
#include "framework/core/XRect.h"
#include "text/CTextBox.h"

#include <cstdint>
#include <memory>
#include <vector>

class MRebusPane;
class MWordBoxBoard;
class MediaBlock;
class MediaPlayer;
class RebusWord;
class XAnimationLayer;
class XInStream;
class XOutStream;
class XSpriteAnimation;

class WordBox : public CTextBox {
public:
    static constexpr int32_t kFont = 500204;
    static constexpr int32_t kInactiveFrame = 500127;
    static constexpr int32_t kActiveFrame = 500119;
    static constexpr int32_t kSolvedFrame = 500321;
    static constexpr int32_t kHintSprite = 595501;
    static constexpr int32_t kAllowedCharsText = 580012;
    static constexpr int32_t kOffBoardSlot = 8;
    static constexpr int16_t kTextCursor = 9;
    static constexpr int16_t kDragCursor = 3;
    static constexpr XRect kDragArea{170, 59, 600, 105};
    // The top-left point of the slot (0-8).
    static XPoint SlotPoint(int32_t slot);

    // From a problem's word; the board places it afterwards.
    WordBox(MWordBoxBoard *board, const RebusWord &word, XAnimationLayer *layer, bool editMode,
            MRebusPane *pane);
    // An empty box with empty cells at the slot.
    WordBox(MWordBoxBoard *board, const CTextBuffer &word, int32_t slot, XAnimationLayer *layer,
            bool editMode, MRebusPane *pane);
    // From a word-box record at the slot.
    WordBox(MWordBoxBoard *board, XInStream &stream, int32_t slot, XAnimationLayer *layer,
            bool editMode, MRebusPane *pane);
    ~WordBox() override;

    // The focus: the strip opens with it and closes without it.
    void SetActive(bool active) override;
    // As an animation (a dialog over the board, the easel): the box's flag, its strip's cells
    // and its cursor regions; the strip stays as it is. Held inactive while the easel is open.
    void SetAnimationActive(bool active) override;
    bool HandleMouseDown(const XEvent &event) override;
    int HandleKeyEvent(const XEvent &event) override;
    void Activate() override;
    void Deactivate() override;

    void WriteTo(XOutStream &stream);
    // The snapshot: solved, tries, the typed text's characters (length first), then the block.
    void SaveState(std::vector<int32_t> &list) const;
    void RestoreState(std::vector<int32_t> &list);
    void SetWordText(const CTextBuffer &text);
    void SetPosition(int32_t slot, bool redraw);
    bool GetHotRect(XRect &rect);
    void AddCursorRegions();
    void RemoveCursorRegions();
    void Show();
    void Hide();
    void StopMedia();
    void ShowHintSprite();
    void RemoveHintSprite();
    bool HasContent() const;
    bool IsComplete() const;
    bool IsTextEmpty() const;
    bool MatchesAnswer() const;
    void Solve(bool leaveGroup);
    void ShowAnswer();
    // 0 when the word is right; else 1 after a hint or a prompt.
    int32_t CheckWord(int32_t boardMode);
    void AddMedia(MediaPlayer *player);
    void SetBlockFade(bool fade);

    const CTextBuffer &GetAnswer() const { return answer_; }
    int32_t GetSlot() const { return slot_; }
    MediaBlock *GetMediaBlock() const { return block_.get(); }
    MWordBoxBoard *GetBoard() const { return board_; }
    bool IsSolved() const { return solved_ != 0; }
    bool IsCheckedWrong() const { return hints_.IsCheckedWrong(); }
    void ClearCheckedWrong() { hints_.ClearCheckedWrong(); }
    const WordHints &GetHints() const { return hints_; }
    int32_t GetFrameSprite() const { return GetBackgroundSpriteId(); }
    XSpriteAnimation *GetHintSprite() const { return hintSprite_.get(); }

private:
    // The strip's cells and the box's cursor regions follow `active`.
    void SetStripActive(bool active);
    WordBox(MWordBoxBoard *board, XAnimationLayer *layer, bool editMode, MRebusPane *pane);
    void SetFrameSprite(int32_t id);
    void Relayout();
    void CaretToEnd();
    // Text := the answer's first n characters (or all of them with n < 0).
    void SetTextToAnswer(int32_t n);
    XRect SlotRect();
    void AddHotRegion();
    void RemoveHotRegion(int32_t update);
    void Prompt(int32_t sequenceId);

    CTextBuffer answer_;
    int32_t slot_ = kOffBoardSlot;
    std::unique_ptr<MediaBlock> block_;
    MWordBoxBoard *board_;
    MRebusPane *pane_;
    XAnimationLayer *layer_;
    int32_t editMode_;
    int32_t solved_ = 0;
    WordHints hints_;
    CTextBuffer allowed_;
    char trailingMark_ = 0;
    std::unique_ptr<XSpriteAnimation> hintSprite_;
};
