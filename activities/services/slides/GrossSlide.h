#pragma once
// GrossSlide: the modal panel on which a level of an activity is picked: a bar of 13-pixel level
// cells with a draggable selector, the list of level topics, a title band naming the level, and
// OK and Cancel. An activity opens it with its problem manager, or derives its own slide without
// one, and hands it its layout (GrossSlideLayout): the dialog id its sprites are numbered from,
// the bar, the topic images, the title strip and where they stand.
//
// On OK with a level other than the one it opened with, the slide sets the level in the manager
// (clamped to the levels there are) and posts 2828282 to the pane; on Cancel, or OK without a
// change, it posts 2929292 and leaves the manager alone. Either way it closes and deletes itself
// shortly after. While it exists the adult options cannot be entered. The pane that opens it
// hands it a SlideHolder, which names the slide for as long as it lives.
// The bar, the selector's drag and the topic list reach their slide through MLevelSlide.

#include "activities/services/slides/GrossSlideLayout.h"
#include "activities/services/slides/MLevelSlide.h"
#include "framework/core/MSafePtrTarget.h"
#include "framework/display/XAnimDialog.h"

#include <cstdint>

class BlockAnimation;
class CProblemManager;
class CTextSpriteButton;
class GrossSlideBar;
class GrowSlideTopics;
class SlideHolder;
class TopicsTitle;

inline constexpr int32_t kGrowSlideChanged = 2828282;
inline constexpr int32_t kGrowSlideUnchanged = 2929292;

class GrossSlide : public XAnimDialog, public MLevelSlide, public MSafePtrTarget {
public:
    static constexpr XPoint kTopicsPosition{63, 203};
    static constexpr XSize kTopicRowSize{265, 12};
    static constexpr int32_t kTopicRowPitch = 12;
    // The second column's first row, whatever the first column's start.
    static constexpr XPoint kSecondColumn{270, 11};
    static constexpr XSize kTitleSize{312, 20};
    static constexpr XSize kBlockSize{313, 20};

    // On the pane's animation layer `layer`, laid out as the activity's `layout` says.
    // `manager` (may be null, not owned) gives the level to start with; without it `level` does.
    // `holder` (may be null, not owned) names the slide while both live.
    GrossSlide(XAnimationLayer *layer, const GrossSlideLayout &layout, int16_t levelCount,
               CProblemManager *manager, int32_t withTopics, int16_t level, SlideHolder *holder);
    ~GrossSlide() override;

    // Shows the level: the bar's selector moves to its cell when `moveBar` and the topic list
    // selects its row when `moveTopics` (each clamped to what it has); the title names it.
    void SetLevel(int16_t level, int32_t moveBar, int32_t moveTopics) override;

    int HandleCommand(int32_t command, XCmdTarget *sender) override;
    int CanBeTarget() override { return 1; }
    // Every key counts as handled.
    int HandleKeyDown(XEvent *event) override;

    int16_t GetLevel() const { return level_; }
    int16_t GetInitialLevel() const { return initialLevel_; }
    int16_t GetLevelCount() const { return levelCount_; }
    int32_t GetDialogId() const { return dialogId_; }
    // 1 after OK with a level other than the one the slide opened with.
    int32_t IsAccepted() const { return changed_; }
    GrossSlideBar *GetBar() const { return bar_; }
    GrowSlideTopics *GetTopics() const { return topics_; }
    TopicsTitle *GetTitle() const { return title_; }
    BlockAnimation *GetBlock() const { return block_; }
    CTextSpriteButton *GetOKButton() const { return okButton_; }
    CTextSpriteButton *GetCancelButton() const { return cancelButton_; }

private:
    void AddTopics(const GrossSlideLayout &layout);
    void Finish(int32_t command);

    int32_t dialogId_;
    int16_t levelCount_;
    int16_t level_;
    int16_t initialLevel_;
    int32_t changed_ = 0;
    GrossSlideBar *bar_ = nullptr;
    GrowSlideTopics *topics_ = nullptr;
    TopicsTitle *title_ = nullptr;
    BlockAnimation *block_ = nullptr;
    CProblemManager *manager_;
    int32_t titleSpriteId_ = 0;
    CTextSpriteButton *okButton_ = nullptr;
    CTextSpriteButton *cancelButton_ = nullptr;
};
