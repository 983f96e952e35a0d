#pragma once
// CCSoundClue: a clue that is heard. Opening it plays a short introduction (the animation
// sequence 710000), then the clue's own sequence (the animation sequence of the clue's id, with
// its sound); then the clue shows its picture, a text button ('CCsc') that shows the transcript
// (the 'TEX ' of the clue's id) and a play button ('CCpc') that plays the sound again.
//
// States: 0 closed, 1 introduction playing, 2 clue sound playing, 3 transcript shown, 4 open and
// idle. The sequences report their end (or their stop with notice) through the posted-callback
// queue, and each report moves the state on: so a stop asked by a button takes effect when its
// report arrives, never inside the button's own call.
//
// A clue opened by the program (the mystery reopening the clue that was open when the child
// left) plays only the introduction and leaves its play button unlatched. While the child has
// not clicked a first clue in the mystery, the clue tells the pane ('CCfd') once its sound (or
// its transcript step) is over, which brings the attribute picker.

#include "activities/cluecentral/clues/Clue.h"
#include "framework/core/XPoint.h"
#include "game/TMediaSeqCallback.h"

#include <cstdint>
#include <memory>

class CTextBox;
class FWLatchButton;
class TMediaSequence;
class XSpriteAnimation;

class CCSoundClue : public Clue, public TMediaSeqCallback {
public:
    enum State : int32_t {
        kClosed = 0,
        kIntroPlaying = 1,
        kSoundPlaying = 2,
        kTranscriptShown = 3,
        kIdle = 4,
    };
    static constexpr int32_t kPlay = MakeFourCharCode("CCpc");
    static constexpr int32_t kShowText = MakeFourCharCode("CCsc");
    static constexpr int32_t kIntroAnim = 710000;
    static constexpr int32_t kPictureSprite = 700041;
    static constexpr int32_t kTranscriptStyle = 700034;
    // Where the open clue shows its picture and lays its text and play buttons over it.
    static constexpr XPoint kPicturePlace{87, 234};
    static constexpr XPoint kTextButtonPlace{103, 255};
    static constexpr XPoint kPlayButtonPlace{152, 255};

    CCSoundClue(uint32_t resourceId, XAnimationLayer *layer, const XPoint &position, bool hidden,
                MClueBoard *board);
    ~CCSoundClue() override;

    int HandleCommand(int32_t command, XCmdTarget *sender) override;
    void Open() override;
    void Close() override;
    bool IsPlaying() const override { return state_ == kIntroPlaying || state_ == kSoundPlaying; }

    void OnSequenceDone(TMediaSequence *sequence) override;
    void OnSequenceStopped(TMediaSequence *sequence) override;

    int32_t GetState() const { return state_; }
    TMediaSequence *GetSequence() const { return sequence_.get(); }
    FWLatchButton *GetPlayButton() const { return playButton_.get(); }
    FWLatchButton *GetTextButton() const { return textButton_.get(); }
    CTextBox *GetTranscript() const { return transcript_.get(); }
    XSpriteAnimation *GetPicture() const { return picture_.get(); }
    bool WillTellPane() const { return tellPane_ != 0; }
    bool IsOpenedByProgram() const { return openedByProgram_ != 0; }

protected:
    // A started sequence of one group with one player for the animation sequence (a missing
    // one plays nothing and so ends at once), reporting to this clue.
    virtual std::unique_ptr<TMediaSequence> MakeSequence(int32_t animId);

private:
    void Play(int32_t animId);
    // What the end (or stop) of the playing sequence brings, by the state.
    void SequenceEnded();
    void IntroEnded();
    void ShowTranscript();
    void HideTranscript();
    void TellPaneOnce();
    // The playing sequence stops; its report arrives later, as an end would.
    void StopWithNotice();

    int32_t tellPane_ = 0;
    std::unique_ptr<CTextBox> transcript_;
    std::unique_ptr<TMediaSequence> sequence_;
    int32_t state_ = kClosed;
    std::unique_ptr<FWLatchButton> playButton_;
    std::unique_ptr<FWLatchButton> textButton_;
    std::unique_ptr<XSpriteAnimation> picture_;
    int32_t openedByProgram_ = 0;
};

// Whether the board's open clue (none without a board) is a sound clue that is playing (the idle
// hints wait for it).
bool IsSoundCluePlaying(const MClueBoard *board);
// Closes the board's open clue when it is a sound clue (a submitted answer silences it).
void CloseOpenSoundClue(const MClueBoard *board);
