/*
 * Brings a problem from the manager onto the pane. `FetchNext` copies the problem's data into the
 * model, and `SetUp` then starts the problem run and builds the statement box from that copy.
 * `RestoreStart` puts the kept problem run back and redraws the controls, the background and the
 * marks from the model. `SetLayers` should come before `SetUp`, because the statement box takes
 * the animation layer set at that moment and is not moved by a later call.
 */
#include "activities/stadium/problems/StadiumProblemView.h"

#include "activities/services/problems/CProblemManager.h"
#include "activities/stadium/machines/StadiumAutomata.h"
#include "activities/stadium/model/StadiumModel.h"
#include "activities/stadium/problems/MStadiumProblemPane.h"
#include "activities/stadium/problems/SJudging.h"
#include "activities/stadium/problems/StadiumProblem.h"
#include "activities/stadium/problems/StadiumProblemActivity.h"
#include "activities/stadium/problems/StadiumProblemGenerator.h"
#include "activities/stadium/run/StadiumActionQueue.h"
#include "activities/stadium/stage/SRectGrid.h"
#include "framework/display/CRemapBackgroundLayer.h"
#include "platform/DebugLog.h"
#include "platform/Exceptions.h"
#include "text/CTextBox.h"
#include "text/CTextBuffer.h"
#include "text/CTextFont.h"

#include <string>

using namespace stadiumids;
using namespace stadiumlayout;

namespace {

constexpr int32_t kFreePlayRadio = 20002;
constexpr int32_t kSecondKindBackground = 100000;
constexpr int32_t kStatementStyle = 100200;
constexpr uint8_t kStatementAlignment = 0;
constexpr int16_t kStatementLineTrim = 2;
constexpr int16_t kStatementSpaceWidth = 4;
constexpr int32_t kMarkedIndex = 11;
constexpr int32_t kLastMark = 4;

} // namespace

// The four references are kept, so the pane, model, queue and grid must outlive the view.
StadiumProblemView::StadiumProblemView(MStadiumProblemPane &owner, StadiumModel &model,
                                       StadiumActionQueue &queue, const SRectGrid &cellGrid)
    : owner_(owner), model_(model), queue_(queue), cellGrid_(cellGrid) {}

// Defined here because the header only forward-declares the text box and the manager, and
// `unique_ptr` needs their full types to delete them.
StadiumProblemView::~StadiumProblemView() = default;

void StadiumProblemView::SetLayers(CRemapBackgroundLayer *background, XAnimationLayer *animation) {
    backgroundLayer_ = background;
    animationLayer_ = animation;
}

CProblemManager &StadiumProblemView::MakeManager() {
    if (manager_ == nullptr) {
        manager_ = std::make_unique<CProblemManager>(kStadiumProblems,
                                                     std::make_unique<StadiumProblemGenerator>());
    }
    return *manager_;
}

void StadiumProblemView::SetManager(std::unique_ptr<CProblemManager> manager) {
    // Destroys the manager held before, so references from `MakeManager` end here; after a null
    // one, the next `MakeManager` builds a new manager.
    manager_ = std::move(manager);
}

void StadiumProblemView::FetchNext() {
    // The flag passed here belongs to the problem being left, so it must be read before
    // `SetUnaided(1)` below starts the new problem as unaided.
    const auto *next = dynamic_cast<const StadiumProblem *>(
        MakeManager().NextProblem(model_.Problem().IsUnaided()));
    if (next == nullptr) {
        // A level whose list is missing or empty: the current problem stays; without one the
        // pane can only go back to free play.
        platform::DebugLog("Stadium: the problem manager has no problem to hand out");
        if (!model_.Problem().HasProblem()) {
            queue_.QueueCommand(kFreePlayRadio, 0);
        }
        return;
    }
    // `Set` has to come before `SetUp`, which reads the statement from the model's data.
    model_.Problem().Set(next->GetData());
    model_.Problem().SetUnaided(1);
    SetUp();
}

void StadiumProblemView::SetUp() {
    model_.StartProblemRun();
    model_.Problem().Start();
    MakeText();
}

void StadiumProblemView::MakeText() {
    // Drops the old box first; assignment alone would build the new one, with the same id, while
    // the old one still existed.
    text_.reset();
    text_ =
        std::make_unique<CTextBox>(kProblemTextBox, 0, CTextBuffer(model_.Problem().GetData().text),
                                   kStatementStyle, kStatementAlignment, XRect(0, 0, 0, 0));
    text_->SetLayer(animationLayer_, false);
    CTextFont *font = text_->GetStyleFont(0);
    // The box's spacing is the gap the layout adds between lines; without its own it takes the
    // font's leading, so that is what comes 2 closer (a font's whole height would double the gap).
    int16_t leading = text_->GetLineSpacing();
    if (leading == CTextBox::kFontLeading) {
        leading = font != nullptr ? font->GetLeading() : 0;
    }
    // A leading of 12 becomes 10.
    text_->SetLineSpacing(static_cast<int16_t>(leading - kStatementLineTrim));
    if (font != nullptr) {
        font->SetCharWidth(' ', kStatementSpaceWidth);
    }
    // Comes after the spacing and the space width are changed, so the lines are laid out with
    // both.
    text_->Reflow(nullptr, false);
    // Until the problem's entry shows it, the statement stays hidden.
    text_->SetVisible(model_.GetMode() == StadiumModel::kProblems &&
                      model_.IsFirstProblemEntry() == 0);
}

void StadiumProblemView::ShowText(bool show) {
    if (text_ != nullptr) {
        text_->SetVisible(show);
    }
}

void StadiumProblemView::RestoreStart() {
    model_.TakeRun(model_.ProblemRun());
    // The kind must be set before `ShowKindBackground`, which chooses the picture by it.
    model_.SetKind(model_.Problem().GetData().kind);
    owner_.ShowStepCount();
    owner_.UpdateControls();
    ShowKindBackground();
    // Must follow `ShowKindBackground`, which clears the remaps and would wipe the marks.
    DrawMarks();
}

void StadiumProblemView::ShowKindBackground() {
    // Tested before the layer, so a wrong kind throws even when there is no background to draw on.
    if (model_.GetKind() != 1 && model_.GetKind() != 2) {
        throw CException("Stadium: no background for kind " + std::to_string(model_.GetKind()));
    }
    if (backgroundLayer_ == nullptr) {
        return;
    }
    backgroundLayer_->ClearRemaps();
    backgroundLayer_->SetPictureID(model_.GetKind() == 1 ? kBackground : kSecondKindBackground);
}

void StadiumProblemView::DrawMarks() {
    if (backgroundLayer_ == nullptr) {
        return;
    }
    // Starts from none, so calling this again does not pile up remaps and marks since removed
    // disappear.
    backgroundLayer_->ClearRemaps();
    for (int32_t cell = 0; cell < kCellCount; ++cell) {
        const int32_t mark = model_.Problem().GetCellMark(cell);
        // Mark 0 adds no remap; marks 1 to 4 turn index 11 into 12 to 15 within the cell's
        // rectangle, so mark 3 gives 14.
        if (mark >= 1 && mark <= kLastMark) {
            backgroundLayer_->AddRemap(cellGrid_.CellRect(cell), kMarkedIndex, kMarkedIndex + mark);
        }
    }
}
