/*
 * Builds a small floating panel from a grid of labels and values, then turns keys and button
 * presses into commands posted to the pane. The first row's value is the problem number: '+' and
 * '-' rewrite it, and LookUpValue translates it through the table. The stepper makes itself the
 * key target while it lives and hands that role to the pane when it goes. Text boxes and buttons
 * belong to the panel; values_, close_ and load_ only point at them.
 */
#include "activities/services/problems/ProblemStepper.h"

#include "activities/services/pieces/ButtonBox.h"
#include "activities/services/problems/MProblemPane.h"
#include "activities/services/problems/StepperBox.h"
#include "framework/core/XPostedCmd.h"
#include "game/FWSharedIds.h"
#include "text/CTextAnimationLayer.h"
#include "text/CTextBoxGroup.h"
#include "text/CTextLayerPane.h"
#include "text/EmbedRef.h"
#include "text/EmbedTextBox.h"
#include "text/SpreadSheet.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// The boxes are 17 high, so this step leaves a gap of 10 between rows.
constexpr int32_t kRowStep = 27;
const XRect kScreen(0, 0, 640, 480);
const XPoint kScreenCentre(320, 240);

// The box floats in the panel at the point under the key.
void Float(CTextBox &panel, CTextBox *box, const XPoint &at, int32_t key) {
    EmbedRef ref(new EmbedTextBox(box, 0, 0), nullptr, key, nullptr);
    panel.InsertEmbed(ref, at, key, 1);
}

// Text that does not start with a number gives 0.
int32_t NumberIn(const CTextBuffer &text) {
    return static_cast<int32_t>(std::strtol(text.ToXString().CStr(), nullptr, 10));
}

} // namespace

ProblemStepper::ProblemStepper(int32_t tableId, int32_t gridId, uint32_t colours,
                               uint8_t pressedColour, CTextLayerPane *pane, MProblemPane *owner,
                               const XPoint &position)
    : XCmdTarget(pane), pane_(pane), owner_(owner) {
    SwitchTarget(this);

    table_ = std::make_unique<SpreadSheet>(tableId, '\t');
    table_->SortByText(0, 1);

    if (pane_ != nullptr) {
        group_ = std::make_unique<CTextBoxGroup>(pane_->GetTextAnimationLayer(), pane_,
                                                 fw::kDefaultFont);
        pane_->SetActiveGroup(group_.get());
    }

    std::unique_ptr<SpreadSheet> grid;
    if (gridId == kBuiltInGrid) {
        grid = std::make_unique<SpreadSheet>(XPoint(2, 1));
        grid->SetCell(XPoint(0, 0), CTextBuffer("Problem Number:"));
        grid->SetCell(XPoint(1, 0), CTextBuffer("1"));
    } else {
        grid = std::make_unique<SpreadSheet>(gridId, '\t');
    }
    const int32_t rows = grid->GetSize().y;
    // One row gives a height of 77, centred at (230, 202). Its row spans 10 to 27, and the Load
    // button spans 47 to 67, leaving 10 below it.
    const int32_t height = 50 + kRowStep * rows;
    XRect bounds(0, 0, kWidth, height);
    bounds.Offset(XPoint(kScreenCentre.x - kWidth / 2, kScreenCentre.y - height / 2));
    // Only the top left corner is tested, so a panel dragged partly over the right or bottom edge
    // reopens where it was. kNowhere lies outside the screen and keeps the centred bounds.
    if (kScreen.Contains(position)) {
        bounds = XRect(position, XSize(kWidth, height));
    }
    panel_ = std::make_unique<StepperBox>(bounds, colours);

    for (int32_t r = 0; r < rows; ++r) {
        const CTextBuffer *label = grid->GetCell(XPoint(0, r));
        const CTextBuffer *value = grid->GetCell(XPoint(1, r));
        auto *labelBox =
            new CTextBox(XRect(0, 0, 100, 17), 0, label != nullptr ? *label : CTextBuffer(),
                         fw::kDefaultFont, 2, XRect(2, 2, 98, 15));
        // Values take the keys 0 to rows - 1 and labels the next ones; with two rows, values have
        // 0 and 1, labels 2 and 3. The buttons use 100 and 101.
        Float(*panel_, labelBox, XPoint(10, 10 + kRowStep * r), rows + r);
        auto *valueBox =
            new CTextBox(XRect(0, 0, 50, 17), 1, value != nullptr ? *value : CTextBuffer(),
                         fw::kDefaultFont, 0, XRect(2, 2, 48, 15));
        valueBox->SetBackColor(static_cast<uint8_t>(colours >> 16));
        valueBox->SetFrameColor(static_cast<uint8_t>(colours & 0xFF));
        valueBox->SetFrameWidth(1);
        if (group_ != nullptr) {
            valueBox->SetGroup(group_.get());
        }
        Float(*panel_, valueBox, XPoint(120, 10 + kRowStep * r), r);
        values_.push_back(valueBox);
    }
    close_ = new ButtonBox(XRect(0, 0, 10, 10), CTextBuffer(), colours, pressedColour, pane_, this,
                           kClose);
    Float(*panel_, close_, XPoint(4, 4), 100);
    load_ = new ButtonBox(XRect(0, 0, 50, 20), CTextBuffer("Load"), colours, pressedColour, pane_,
                          this, kLoad);
    Float(*panel_, load_, XPoint(kWidth - 60, height - 30), 101);
    panel_->Reflow(nullptr, false);
}

ProblemStepper::~ProblemStepper() {
    // The order matters: the boxes leave the group while both still exist, then the panel takes
    // the boxes with it, and the group goes last. After the panel is gone the pointers in values_
    // are dead.
    for (CTextBox *value : values_) {
        value->SetGroup(nullptr);
    }
    panel_.reset();
    group_.reset();
    // If something else has become the target meanwhile, it keeps that role.
    if (GetCurrentTarget() == this) {
        SwitchTarget(pane_);
    }
}

XPoint ProblemStepper::GetPosition() const {
    return panel_->GetBoundsRect().TopLeft();
}

int32_t ProblemStepper::GetRowValue(int32_t row) const {
    if (row < 0 || row >= GetRowCount()) {
        return 0;
    }
    return NumberIn(values_[static_cast<size_t>(row)]->GetText());
}

void ProblemStepper::SetRowValue(int32_t row, const CTextBuffer &text) {
    if (row < 0 || row >= GetRowCount()) {
        return;
    }
    CTextBox *box = values_[static_cast<size_t>(row)];
    box->SetText(text);
    box->Reflow(nullptr, false);
}

int32_t ProblemStepper::LookUpValue() const {
    if (GetRowCount() == 0) {
        return -1;
    }
    XPoint cell;
    table_->Find(cell, values_[0]->GetText(), 0, 0, 1);
    // A cell outside the table means that nothing was found. Otherwise the row of the match is
    // read in column 1.
    const CTextBuffer *found =
        table_->IsInside(cell) ? table_->GetCell(XPoint(1, cell.y)) : nullptr;
    return found != nullptr ? NumberIn(*found) : -1;
}

int ProblemStepper::HandleKeyDown(XEvent *event) {
    const int32_t c = event->GetChar();
    if (c == '+' || c == '-') {
        // At 1, '-' computes 0 and is raised to 1 again. An empty box reads as 0, so '+' starts it
        // at 1.
        const int32_t value = std::max(GetRowValue(0) + (c == '+' ? 1 : -1), 1);
        SetRowValue(0, CTextBuffer(std::to_string(value).c_str()));
        return 1;
    }
    if (c == 13) {
        PostCommand(pane_, kLoad);
        return 1;
    }
    return 0;
}

int ProblemStepper::HandleCommand(int32_t command, XCmdTarget * /*sender*/) {
    if (command == kClose) {
        // The post must come before the owner's call, which destroys this object and its pane_
        // member. Nothing after that call may touch a member.
        PostCommand(pane_, kClose);
        if (owner_ != nullptr) {
            owner_->CloseStepper(); // deletes this stepper
        }
        return 1;
    }
    if (command == kLoad) {
        PostCommand(pane_, kLoad);
        return 1;
    }
    return 0;
}
