/*
 * Runs the dialog in which a level is picked by bar, topic list or arrow keys and confirmed or
 * cancelled by button or key. SetLevel brings level_, bar, topics and title into line, and nothing
 * is stored in the manager until HandleCommand accepts a change. Both ways of ending pass through
 * Finish, which tells the next handler and closes the slide. The adult switch is blocked from
 * construction until destruction.
 */
#include "activities/services/slides/GrossSlide.h"

#include "activities/services/pieces/BlockAnimation.h"
#include "activities/services/problems/CProblemManager.h"
#include "activities/services/slides/GrossSelector.h"
#include "activities/services/slides/GrossSlideBar.h"
#include "activities/services/slides/GrowSlideTopics.h"
#include "activities/services/slides/SlideHolder.h"
#include "activities/services/slides/TopicsTitle.h"
#include "framework/core/XPostedCmd.h"
#include "framework/display/XBusyCursor.h"
#include "game/FFarwindApp.h"
#include "game/FWSharedIds.h"
#include "platform/Messages.h"
#include "text/CTextSpriteButton.h"

#include <algorithm>
#include <vector>

namespace {

void AllowAdultSwitch(int32_t allowed) {
    if (FFarwindApp *app = GetFarwindApp()) {
        app->AllowAdultSwitch(allowed);
    }
}

} // namespace

GrossSlide::GrossSlide(XAnimationLayer *layer, const GrossSlideLayout &layout, int16_t levelCount,
                       CProblemManager *manager, int32_t withTopics, int16_t level,
                       SlideHolder *holder)
    : XAnimDialog(layout.dialogId, layer, nullptr, XPoint(0, 0), true), dialogId_(layout.dialogId),
      levelCount_(levelCount), level_(level), initialLevel_(level), manager_(manager) {
    XBusyCursor busy(fw::kWaitCursor);
    AllowAdultSwitch(0);
    if (holder != nullptr) {
        holder->Enter(this, this);
    }
    XCmdTarget::SwitchTarget(this);
    // A slide that fails half-built (a picture missing) runs no destructor of its own: it must
    // not keep the adult switch blocked (its holder lets go with the safe-pointer base).
    try {
        // The manager's level overrides the argument. Both fields must be set together, or
        // confirming an untouched slide would count as a change.
        if (manager_ != nullptr) {
            level_ = manager_->GetLevel();
            initialLevel_ = level_;
        }
        titleSpriteId_ = layout.titleStrip;
        if (withTopics == 1) {
            AddTopics(layout);
        }

        // The title stands in front of its block.
        title_ = new TopicsTitle(layer_, titleSpriteId_, level_);
        AddControl(title_, layout.titlePosition);
        if (layout.titleBlock) {
            block_ = new BlockAnimation(layer_, kBlockSize);
            AddControl(block_, layout.titlePosition);
        }

        bar_ = new GrossSlideBar(layer_, dialogId_, levelCount_, level_, layout.barSprite, this);
        AddControl(bar_, layout.barPosition);

        // Each button is made with its key code and sends its command to this slide, so a click
        // and a key press end in the same HandleCommand.
        cancelButton_ = new CTextSpriteButton(0, 0, dialogId_ + 1, 0, kGrowSlideUnchanged, this,
                                              platform::VK_ESCAPE, 0);
        AddControl(cancelButton_, layout.cancelPosition);
        okButton_ = new CTextSpriteButton(0, 0, dialogId_ + 4, 0, kGrowSlideChanged, this,
                                          platform::VK_RETURN, 0);
        AddControl(okButton_, layout.okPosition);

        // Opening comes last, when all the controls have been added.
        Open();
    } catch (...) {
        AllowAdultSwitch(1);
        throw;
    }
}

GrossSlide::~GrossSlide() {
    AllowAdultSwitch(1);
}

void GrossSlide::AddTopics(const GrossSlideLayout &layout) {
    const int32_t top = layout.topicsTop;
    const int32_t firstColumnRows = layout.firstColumnRows;
    std::vector<XRect> rows;
    // Rows fill the first column, then restart at the top of the second. With firstColumnRows 5,
    // row 4 sits four pitches below topicsTop, row 5 at kSecondColumn and row 6 one pitch below
    // that. These rectangles follow level order, one for each level.
    for (int32_t i = 0; i < levelCount_; ++i) {
        const XPoint at = i < firstColumnRows
                              ? XPoint(3, top + kTopicRowPitch * i)
                              : kSecondColumn + XPoint(0, kTopicRowPitch * (i - firstColumnRows));
        rows.emplace_back(at, kTopicRowSize);
    }
    topics_ = new GrowSlideTopics(GetLayer(), position_ + kTopicsPosition, layout.topicListImage,
                                  layout.topicHighlightImage, rows, 0, -1, this, order_);
    topics_->SetSlide(this);
    topics_->SetHighlightOffset(layout.highlightOffset.x, layout.highlightOffset.y);
    AddControl(topics_, kTopicsPosition);
    // Only presses choose a topic; the list does not follow the pointer.
    topics_->Suspend();
}

// The two flags let a caller leave out the bar or the topic list, for instance when that control
// is already in place. level_ keeps the value as given and only the displays are limited: a level
// of -1 puts the bar at 0 and the title at 0, while the topic list receives -1.
void GrossSlide::SetLevel(int16_t level, int32_t moveBar, int32_t moveTopics) {
    level_ = level;
    if (moveBar != 0 && bar_ != nullptr) {
        bar_->SetPosition(static_cast<int16_t>(std::clamp<int32_t>(level, 0, levelCount_ - 1)));
    }
    if (moveTopics != 0 && topics_ != nullptr) {
        topics_->Select(level);
    }
    if (title_ != nullptr) {
        title_->SetLevel(static_cast<int16_t>(std::max<int32_t>(level, 0)));
    }
}

int GrossSlide::HandleKeyDown(XEvent *event) {
    const uint32_t key = event->GetKeyCode();
    // Return and Escape go through the buttons, not straight to HandleCommand, so the button
    // decides what the key event does.
    if (key == platform::VK_RETURN && okButton_ != nullptr) {
        okButton_->HandleKeyEvent(*event);
    } else if (key == platform::VK_ESCAPE && cancelButton_ != nullptr) {
        cancelButton_->HandleKeyEvent(*event);
    } else if (key == platform::VK_LEFT || key == platform::VK_UP) {
        // The ends do not wrap: at level 0 these keys change nothing.
        if (level_ - 1 >= 0) {
            SetLevel(static_cast<int16_t>(level_ - 1), 1, 1);
        }
    } else if (key == platform::VK_RIGHT || key == platform::VK_DOWN) {
        if (level_ + 1 < levelCount_) {
            SetLevel(static_cast<int16_t>(level_ + 1), 1, 1);
        } else {
            // Pulls a level_ beyond the end back to the last level: with five levels, 7 becomes 4
            // and 4 stays 4. The controls are not moved here.
            level_ = static_cast<int16_t>(std::max(levelCount_ - 1, 0));
        }
    }
    // Every key counts as handled while the slide is the target, including those it ignores.
    return 1;
}

void GrossSlide::Finish(int32_t command) {
    // The next handler is looked up while the slide is still open. Close stays the last step, and
    // the callers only return after it, without touching the slide again.
    if (XCmdTarget *next = GetNextHandler()) {
        PostCommand(next, command);
    }
    if (bar_ != nullptr && bar_->GetSelector() != nullptr) {
        bar_->GetSelector()->SetVisible(false);
    }
    Close();
}

int GrossSlide::HandleCommand(int32_t command, XCmdTarget *sender) {
    // What counts is the level at the end, not whether it moved: going from 2 to 3 and back to 2
    // before confirming falls through to the unchanged case below.
    if (command == kGrowSlideChanged && level_ != initialLevel_) {
        changed_ = 1;
        // level_ may lie outside the range, so it is limited before it is stored. The inner max
        // keeps the upper bound from dropping below the lower one when there are no levels, which
        // std::clamp does not allow.
        const int16_t chosen =
            static_cast<int16_t>(std::clamp<int32_t>(level_, 0, std::max(levelCount_ - 1, 0)));
        if (manager_ != nullptr) {
            // The manager has the new level before the command is posted, so whoever receives it
            // can already read that level there.
            manager_->SetLevel(chosen);
        }
        Finish(kGrowSlideChanged);
        return 1;
    }
    // Confirming an unchanged level is reported just like a cancel, so the next handler sees
    // kGrowSlideChanged only for a real change.
    if (command == kGrowSlideChanged || command == kGrowSlideUnchanged) {
        changed_ = 0;
        Finish(kGrowSlideUnchanged);
        return 1;
    }
    return XAnimDialog::HandleCommand(command, sender);
}
