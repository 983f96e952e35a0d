/*
 * Builds the guide over the pane, answers its commands and takes it down again. Open puts up the
 * backdrop and posts a kind command; HandleCommand passes that to ShowKind, which builds the
 * controls and posts the kind's first page, and ShowPage then sets the picture and the media to
 * read aloud. Posted commands can arrive after the guide has closed, so kinds, pages and reading
 * act only while the visit's guide flag is set.
 */
#include "activities/stadium/dialogs/StadiumGuide.h"

#include "activities/stadium/StadiumPaneIds.h"
#include "activities/stadium/dialogs/MStadiumGuidePane.h"
#include "activities/stadium/model/StadiumModel.h"
#include "activities/stadium/run/StadiumActionQueue.h"
#include "framework/core/XPostedCmd.h"
#include "framework/display/XBusyCursor.h"
#include "framework/display/XCursorSaver.h"
#include "framework/display/XSpriteAnimation.h"
#include "game/FWButton.h"
#include "game/FWRadioButton.h"
#include "game/FWRadioGroup.h"
#include "game/FWSharedIds.h"
#include "game/FarwindPane.h"

#include <algorithm>

using namespace stadiumids;
using namespace stadiumlayout;

namespace {

constexpr int32_t kGuideBackdropOrder = 1000;
constexpr int32_t kGuidePageOrder = 1002;

// The guide's pages: command, picture, where it shows and what reads it aloud.
struct GuidePage {
    int32_t command;
    int32_t picture;
    XPoint position;
    int32_t media;
};

// 16601 and 16607 repeat the rows of 17701 and 17707, so the first page of each kind answers to
// two commands.
constexpr std::array<GuidePage, 14> kGuidePages = {{
    {16601, 100193, {204, 124}, 120709},
    {17701, 100193, {204, 124}, 120709},
    {17702, 100171, {204, 124}, 120710},
    {17703, 100190, {204, 124}, 120712},
    {17704, 100187, {204, 124}, 120707},
    {17705, 100175, {204, 109}, 120708},
    {17706, 100178, {204, 124}, 120711},
    {16607, 100168, {204, 124}, 120701},
    {17707, 100168, {204, 124}, 120701},
    {17708, 100196, {204, 124}, 120702},
    {17709, 100162, {204, 124}, 120703},
    {17710, 100165, {204, 124}, 120706},
    {17711, 100181, {204, 124}, 120704},
    {17712, 100184, {204, 124}, 120705},
}};

// Each kind's six page radios, its button to the other kind and the picture of its own.
struct GuideKind {
    int32_t firstPage;
    int32_t otherKindButton;
    int32_t picture;
    XPoint picturePosition;
    int32_t firstPageCommand;
};

// Index 0 is kind 1 and index 1 is kind 2. The six radios have consecutive commands from
// firstPage: 17701 to 17706, and 17707 to 17712. Each of them needs a row in kGuidePages and in
// kGuideControls.
constexpr GuideKind kGuideKinds[2] = {
    {17701, 17722, 100135, {170, 412}, kGuideFirstPage1},
    {17707, 17721, 100138, {560, 412}, kGuideFirstPage2},
};

// ShowKind uses the result directly, so each command it passes must have a row in kGuideControls.
const ControlLayout *GuideLayout(int32_t command) {
    const auto found =
        std::find_if(kGuideControls.begin(), kGuideControls.end(),
                     [command](const ControlLayout &c) { return c.command == command; });
    return found != kGuideControls.end() ? &*found : nullptr;
}

} // namespace

StadiumGuide::StadiumGuide(FarwindPane &pane, StadiumModel &model, StadiumActionQueue &queue,
                           MStadiumGuidePane &owner)
    : pane_(pane), model_(model), queue_(queue), owner_(owner) {}

StadiumGuide::~StadiumGuide() {
    // Needed although the members clean up after themselves: by declaration order radioGroup_
    // would be destroyed before controls_, whose radios were built with a pointer to it.
    Delete();
}

void StadiumGuide::Delete() {
    DeleteControls();
    backdrop_.reset();
}

bool StadiumGuide::HandleCommand(int32_t command) {
    switch (command) {
    case kGuideKind1:
    case 17721:
    case kGuideKind2:
    case 17722:
        // Each kind has two commands, the one Open posts and the one on the button of the opposite
        // kind. With the guide closed they do nothing but still count as handled.
        if (model_.Visit().IsGuideOpen() != 0) {
            ShowKind(command == kGuideKind1 || command == 17721 ? 1 : 2);
        }
        return true;
    case kReadPageAloud:
        // The media is 0 until a first page has been shown. Close does not reset it, so the flag
        // is what stops a page being read after closing.
        if (model_.Visit().IsGuideOpen() != 0 && pageMedia_ != 0) {
            owner_.PlayMedia(pageMedia_, kQueueMediaDone);
        }
        return true;
    case kCloseGuide:
        Close();
        return true;
    default:
        return ShowPage(command);
    }
}

void StadiumGuide::Open() {
    model_.Visit().SetGuideOpen(1);
    owner_.UpdateControls();
    pane_.PauseAmbient();
    backdrop_ = std::make_unique<XSpriteAnimation>(pane_.GetAnimationLayer());
    backdrop_->SetSpriteIDAndMoveTo(kGuideBackdropPicture, kGuideBackdropPosition);
    backdrop_->SetOrder(kGuideBackdropOrder);
    // Kind 2 opens on its own pages, any other value on those of kind 1. The controls do not exist
    // yet when Open returns; they come when the pane handles this command.
    PostCommand(&pane_, model_.GetKind() == 2 ? kGuideKind2 : kGuideKind1);
    queue_.SetCommandPosted(1);
}

// The radios go before the group they were built with. The backdrop stays, because ShowKind also
// calls this when the child switches kinds.
void StadiumGuide::DeleteControls() {
    controls_.clear();
    radioGroup_.reset();
    kindPicture_.reset();
    pagePicture_.reset();
}

void StadiumGuide::ShowKind(int32_t kind) {
    XBusyCursor busy(fw::kWaitCursor);
    DeleteControls();
    const GuideKind &shown = kGuideKinds[kind == 2 ? 1 : 0];
    radioGroup_ = std::make_unique<FWRadioGroup>();
    FWRadioButton *firstPage = nullptr;
    for (int32_t page = 0; page < 6; ++page) {
        const ControlLayout *layout = GuideLayout(shown.firstPage + page);
        auto radio = std::make_unique<FWRadioButton>(radioGroup_.get(), layout->command, &pane_,
                                                     pane_.GetAnimationLayer(), layout->position,
                                                     layout->images, &layout->sounds);
        radio->SetOrder(kGuideRadioOrder);
        radioGroup_->AddAndSelect(radio.get());
        radio->SetState(FWButton::kNormal, false); // only the first page is selected
        if (firstPage == nullptr) {
            firstPage = radio.get();
        }
        controls_.push_back(std::move(radio));
    }
    // The buttons share controls_ with the radios, so GetControl finds both sorts and
    // DeleteControls drops them together.
    const auto addButton = [this](int32_t command, int32_t order) {
        const ControlLayout *layout = GuideLayout(command);
        auto button = std::make_unique<FWButton>(command, &pane_, pane_.GetAnimationLayer(),
                                                 layout->position, layout->images, &layout->sounds);
        button->SetOrder(order);
        controls_.push_back(std::move(button));
    };
    addButton(kReadPageAloud, kGuideButtonOrder);
    addButton(shown.otherKindButton, kGuideButtonOrder);
    kindPicture_ = std::make_unique<XSpriteAnimation>(pane_.GetAnimationLayer());
    kindPicture_->SetSpriteIDAndMoveTo(shown.picture, shown.picturePosition);
    kindPicture_->SetOrder(kGuideButtonOrder);
    addButton(kCloseGuide, kGuideRadioOrder);
    // DeleteControls has taken the old page away, so no page picture is up until this command
    // comes back through ShowPage.
    PostCommand(&pane_, shown.firstPageCommand);
    queue_.SetCommandPosted(1);
    // Each radio was set back to normal after joining the group, so the first is chosen
    // explicitly, to match the page posted above.
    radioGroup_->Select(firstPage, false);
}

bool StadiumGuide::ShowPage(int32_t command) {
    const auto page = std::find_if(kGuidePages.begin(), kGuidePages.end(),
                                   [command](const GuidePage &p) { return p.command == command; });
    if (page == kGuidePages.end()) {
        return false;
    }
    if (model_.Visit().IsGuideOpen() == 0) {
        // A page posted before the guide closed.
        return true;
    }
    // Assigning alone would build the new picture while the old one still stood; the reset keeps
    // two pages from being on the layer together.
    pagePicture_.reset();
    pagePicture_ = std::make_unique<XSpriteAnimation>(pane_.GetAnimationLayer());
    pagePicture_->SetSpriteIDAndMoveTo(page->picture, page->position);
    pagePicture_->SetOrder(kGuidePageOrder);
    pageMedia_ = page->media;
    return true;
}

void StadiumGuide::Close() {
    DeleteControls();
    backdrop_.reset();
    // As in Open, the flag changes before UpdateControls, so the pane sets its controls by the new
    // state.
    model_.Visit().SetGuideOpen(0);
    owner_.UpdateControls();
    pane_.ResumeAmbient();
}

// The guide keeps ownership: the pointer is good until the next ShowKind, Close or Delete.
FWButton *StadiumGuide::GetControl(int32_t command) const {
    for (const std::unique_ptr<FWButton> &control : controls_) {
        if (control->GetCommand() == command) {
            return control.get();
        }
    }
    return nullptr;
}
