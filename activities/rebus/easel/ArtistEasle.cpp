/*
 * Builds the painting screen from tables of buttons, then runs it by turning commands into calls
 * on the cell, palette, brush, size list and sound dialog. Painting happens in the cell, which
 * reads tool, colour and size back from the easel and tells it when buttons must change. Sound
 * takes a longer path: StartRecording hands a copy of the current sound to a dialog, OnRecordDone
 * puts the result into the cell, and a posted command then frees the dialog. The easel's own text
 * group replaces the pane's active one until the destructor runs.
 */
#include "activities/rebus/easel/ArtistEasle.h"

#include "activities/rebus/dialogs/SoundRecordDialog.h"
#include "activities/rebus/easel/ArtistEasleCell.h"
#include "activities/rebus/easel/PaintBrush.h"
#include "activities/rebus/easel/PaletteSelector.h"
#include "activities/rebus/media/MediaPlayer.h"
#include "activities/rebus/pane/MRebusPane.h"
#include "framework/core/CAdultPrefs.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XPostedCmd.h"
#include "framework/display/CCursorRegionSet.h"
#include "framework/display/XBusyCursor.h"
#include "framework/display/XSpriteAnimation.h"
#include "framework/sound/XMemorySound.h"
#include "framework/sound/XRecordSound.h"
#include "framework/sound/XSound.h"
#include "game/FWButton.h"
#include "game/FWRadioButton.h"
#include "game/FWRadioGroup.h"
#include "game/FWSharedIds.h"
#include "game/FWSingleStateButton.h"
#include "platform/Exceptions.h"
#include "text/CTextBoxGroup.h"
#include "text/CTextLayerPane.h"

#include <utility>

namespace {

const FWButtonSounds kButtonSounds{501507, 501508};
const FWButtonSounds kSizeSounds{501502, 501503};
const FWButtonSounds kToolSounds{501509, 501510};

// Positions in buttons_, in the order of the rows of kButtons. AddButtons fills the array by row
// number and other methods read it by slot, so a row moved alone would make EnableDone change the
// wrong button.
enum ButtonSlot : size_t {
    kCancelSlot,
    kDoneSlot,
    kUndoSlot,
    kRecordSlot,
    kCopySlot,
    kPasteSlot,
    kSizeSlot,
};

struct ButtonPlace {
    int32_t command;
    XPoint offset;
    FWButtonImages images;
    int32_t tip;
};

const ButtonPlace kButtons[] = {
    {ArtistEasle::kCancel, {351, 200}, {500154, 500142, 0, 0, 0}, 591028},
    {ArtistEasle::kDone, {351, 163}, {500155, 500143, 500345, 0, 0}, 591027},
    {ArtistEasle::kUndo, {195, 135}, {500157, 500145, 500343, 0, 0}, 591023},
    {ArtistEasle::kRecord, {307, 135}, {500146, 500158, 500134, 0, 0}, 591026},
    {ArtistEasle::kCopy, {195, 65}, {500225, 500224, 0, 0, 0}, 591015},
    {ArtistEasle::kPaste, {195, 99}, {500227, 500226, 500342, 0, 0}, 591019},
    {ArtistEasle::kBrushSize, {303, 31}, {500241, 500240, 0, 0, 0}, 591014},
};

const FWButtonImages kUndoImages{500157, 500145, 500343, 0, 0};
const FWButtonImages kRedoImages{500223, 500222, 500343, 0, 0};
constexpr int32_t kUndoTip = 591023;
constexpr int32_t kRedoTip = 591024;

// The size button's pictures for sizes 1 to 4.
FWButtonImages SizeImages(int16_t size) {
    // The picture ids run downwards, two per size: size 1 gives 500241 and 500240, size 4 gives
    // 500235 and 500234.
    const int32_t normal = 500241 - 2 * (size - 1);
    return {normal, normal - 1, 0, 0, 0};
}

// A tool button's command id is also its normal picture, so only the pressed one is listed. The
// tool number is what the cell switches on.
struct ToolPlace {
    int32_t command;
    int16_t tool;
    XPoint offset;
    int32_t pressed;
    int32_t tip;
};

const ToolPlace kTools[] = {
    {ArtistEasle::kLineTool, 9, {195, 31}, 500228, 591011},
    {ArtistEasle::kBrushTool, 5, {231, 31}, 500149, 591012},
    {ArtistEasle::kPencilTool, 1, {267, 31}, 500148, 591013},
    {ArtistEasle::kFillTool, 4, {231, 65}, 500150, 591016},
    {ArtistEasle::kEraserTool, 7, {267, 65}, 500152, 591017},
    {ArtistEasle::kOvalTool, 3, {303, 65}, 500230, 591018},
    {ArtistEasle::kDragTool, 10, {231, 99}, 500340, 591020},
    {ArtistEasle::kTextTool, 8, {267, 99}, 500147, 591021},
    {ArtistEasle::kRectangleTool, 2, {303, 99}, 500151, 591022},
};

constexpr int16_t kEraser = 7;

// Gives the shared recorder back at once, so the easel does not hold it while the child paints. A
// null recorder counts as unable to record.
bool RecorderCanRecord() {
    XRecordSound *recorder = XRecordSound::Acquire();
    const bool can = recorder != nullptr && recorder->CanRecord() != 0;
    XRecordSound::Release(recorder);
    return can;
}

// Posted to the easel by itself once the sound dialog has closed.
constexpr int32_t kSoundDialogClosed = static_cast<int32_t>(MakeFourCharCode("EsDc"));

} // namespace

// The order matters. The palette comes before the brush, which takes its first colour and pixel
// map from it. The cell comes while buttons_ is still empty, so its constructor must not call back
// methods such as EnableDone.
ArtistEasle::ArtistEasle(XAnimationLayer *layer, MRebusPane *rebusPane)
    : XCmdTarget(nullptr), layer_(layer), pane_(rebusPane) {
    XBusyCursor busy(fw::kWaitCursor);
    if (CTextLayerPane *pane = pane_ != nullptr ? pane_->GetTextPane() : nullptr) {
        savedGroup_ = pane->GetActiveGroup();
        ownGroup_ =
            std::make_unique<CTextBoxGroup>(pane->GetTextAnimationLayer(), pane, fw::kDefaultFont);
        pane->SetActiveGroup(ownGroup_.get());
        ownGroup_->Activate();
    }
    cell_ = std::make_unique<ArtistEasleCell>(layer, this, pane_);
    palette_ = std::make_unique<PaletteSelector>(kPaletteImage, layer, this, 137, 3,
                                                 XRect(269, 19, 497, 103), XSize(12, 12), 1);
    SetCanvasCursor(ToolCursor(tool_));
    brush_ =
        std::make_unique<PaintBrush>(palette_->GetColor(), brushSize_, palette_->GetPixelMap());
    face_ = std::make_unique<XSpriteAnimation>(layer);
    face_->SetSpriteIDAndMoveTo(kFaceSprite, kOrigin);
    face_->SetOrder(kFaceOrder);
    AddButtons(layer);
    AddToolButtons(layer);
}

// Takes the easel apart in dependency order: the brush before the palette whose pixel map it was
// given, the tooltips before their buttons, and the cell while the easel it points to still
// stands.
ArtistEasle::~ArtistEasle() {
    // A dialog still open (the board closed the easel under it) must not call back.
    dialog_.reset();
    if (CCursorRegionSet *regions = GetCursorRegionSet()) {
        regions->RemoveRegion(kCanvasRect, 0);
    }
    sizeList_.Discard();
    brush_.reset();
    palette_.reset();
    MRebusPane *pane = pane_;
    for (auto &button : buttons_) {
        if (pane != nullptr) {
            pane->RemoveToolTip(button.get());
        }
        button.reset();
    }
    for (auto &button : toolButtons_) {
        if (pane != nullptr) {
            pane->RemoveToolTip(button.get());
        }
        button.reset();
    }
    toolGroup_.reset();
    cell_.reset();
    face_.reset();
    // savedGroup_ is not owned and may have gone while the easel was open, so the pane must still
    // list it before it is used. The easel's own group is freed after the switch.
    if (CTextLayerPane *textPane = pane != nullptr ? pane->GetTextPane() : nullptr;
        textPane != nullptr && savedGroup_ != nullptr && textPane->IndexOfGroup(savedGroup_) >= 0) {
        textPane->SetActiveGroup(savedGroup_);
        savedGroup_->Activate();
    }
    ownGroup_.reset();
}

void ArtistEasle::AddButtons(XAnimationLayer *layer) {
    MRebusPane *pane = pane_;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const ButtonPlace &place = kButtons[i];
        const XPoint at = kOrigin + place.offset;
        if (place.command == kBrushSize) {
            buttons_[i] = std::make_unique<FWSingleStateButton>(place.command, this, layer, at,
                                                                place.images, &kSizeSounds);
        } else {
            buttons_[i] = std::make_unique<FWButton>(place.command, this, layer, at, place.images,
                                                     &kButtonSounds);
        }
        buttons_[i]->SetOrder(kButtonOrder);
        if (pane != nullptr) {
            pane->AddToolTip(buttons_[i].get(), place.tip);
        }
    }
    // The recorder is asked only if the adult preference allows recording. The answer is taken
    // once and kept for the easel's life, so a later change of the preference has no effect on an
    // open easel.
    recordingAllowed_ = CAdultPrefs().GetAllowRecording() != 0 && RecorderCanRecord() ? 1 : 0;
    SetButtonState(buttons_[kDoneSlot].get(), FWButton::kDimmed, false);
    SetButtonState(buttons_[kUndoSlot].get(), FWButton::kDimmed, false);
    SetButtonState(buttons_[kPasteSlot].get(), FWButton::kDimmed, false);
    if (recordingAllowed_ == 0) {
        SetButtonState(buttons_[kRecordSlot].get(), FWButton::kDimmed, false);
    }
}

void ArtistEasle::AddToolButtons(XAnimationLayer *layer) {
    MRebusPane *pane = pane_;
    toolGroup_ = std::make_unique<FWRadioGroup>();
    FWRadioButton *pencil = nullptr;
    for (size_t i = 0; i < toolButtons_.size(); ++i) {
        const ToolPlace &place = kTools[i];
        FWButtonImages images;
        images.normal = place.command;
        images.pressed = place.pressed;
        toolButtons_[i] =
            std::make_unique<FWRadioButton>(toolGroup_.get(), place.command, this, layer,
                                            kOrigin + place.offset, images, &kToolSounds);
        toolButtons_[i]->SetOrder(kButtonOrder);
        toolGroup_->AddAndSelect(toolButtons_[i].get());
        if (pane != nullptr) {
            pane->AddToolTip(toolButtons_[i].get(), place.tip);
        }
        if (place.command == kPencilTool) {
            pencil = toolButtons_[i].get();
        }
    }
    // Selected after the loop so that the group agrees with tool_, which starts as 1. The pencil
    // row must stay in kTools, or this passes null.
    toolGroup_->Select(pencil, false);
}

// ---- Commands ----

int ArtistEasle::HandleCommand(int32_t command, XCmdTarget *sender) {
    switch (command) {
    case kSoundDialogClosed:
        dialog_.reset();
        return 1;
    case kCancel:
        // The board deletes the easel during this call.
        if (pane_ != nullptr) {
            pane_->CloseEasel(nullptr);
        }
        return 1;
    case kDone: {
        // The player outlives the easel, which the board deletes during the call.
        std::unique_ptr<MediaPlayer> player = cell_->BuildPlayer();
        if (pane_ != nullptr) {
            // The pane gets a plain pointer and the player is destroyed when this case ends, so
            // whatever the pane needs from it must be taken during the call.
            pane_->CloseEasel(player.get());
        }
        return 1;
    }
    case kUndo:
        cell_->Undo();
        return 1;
    case kRecord:
        StartRecording();
        return 1;
    case kCopy:
        cell_->CopyPicture();
        return 1;
    case kPaste:
        cell_->PastePicture();
        return 1;
    case kBrushSize:
        sizeList_.Open(*buttons_[kSizeSlot], brushSize_);
        return 1;
    case kSizeChosen:
        SizeChosen();
        return 1;
    case PaletteSelector::kColourChosenCommand:
        if (brush_ && palette_) {
            brush_->SetColor(palette_->GetColor());
        }
        return 1;
    default:
        break;
    }
    // Tool commands are found in the table instead of the switch, so a new tool needs a row in
    // kTools and a cursor in ToolCursor.
    for (const ToolPlace &place : kTools) {
        if (place.command == command) {
            SelectTool(place.tool);
            return 1;
        }
    }
    return XCmdTarget::HandleCommand(command, sender);
}

uint8_t ArtistEasle::GetColor() const {
    return palette_ ? palette_->GetColor() : 0;
}

// The eraser takes cursors 5 to 8 for sizes 1 to 4, between the brush's 4 and the text tool's 9,
// so a fifth size would show the text cursor. An unknown tool gives -1, which SetCanvasCursor
// ignores.
int16_t ArtistEasle::ToolCursor(int16_t tool) const {
    switch (tool) {
    case 1:
        return 2;
    case 2:
    case 3:
    case 9:
        return 0;
    case 4:
        return 1;
    case 5:
        return 4;
    case kEraser:
        return static_cast<int16_t>(4 + brushSize_);
    case 8:
        return 9;
    case 10:
        return 3;
    default:
        return -1;
    }
}

void ArtistEasle::SelectTool(int16_t tool) {
    SetCanvasCursor(ToolCursor(tool));
    tool_ = tool;
}

void ArtistEasle::SetCanvasCursor(int16_t cursor) {
    if (CCursorRegionSet *regions = GetCursorRegionSet(); regions != nullptr && cursor >= 0) {
        regions->AddRegion(cursor, kCanvasRect, 0, 1);
    }
}

void ArtistEasle::SetCursorRegionsActive(bool active) {
    if (CCursorRegionSet *regions = GetCursorRegionSet()) {
        regions->SetActive(active ? 1 : 0);
    }
}

// A command that arrives with the list closed is ignored. A choice of 0 or less closes the list
// and keeps the old size. The cursor is renewed for the eraser alone, since no other tool's cursor
// follows the size.
void ArtistEasle::SizeChosen() {
    if (!sizeList_.IsOpen()) {
        return;
    }
    FWButton &size = *buttons_[kSizeSlot];
    if (const int16_t chosen = sizeList_.GetChosen(); chosen > 0) {
        brushSize_ = chosen;
        size.SetImages(SizeImages(brushSize_));
        brush_->SetShape(brushSize_);
        if (tool_ == kEraser) {
            SetCanvasCursor(ToolCursor(tool_));
        }
    }
    sizeList_.Close(size);
}

// ---- Buttons the cell changes ----

void ArtistEasle::SetButtonState(FWButton *button, int32_t state, bool tipEnabled) {
    button->SetState(state, true);
    if (pane_ != nullptr) {
        pane_->EnableToolTip(button, tipEnabled);
    }
}

// Without permission the button still works when there is a sound, since the dialog can play it.
void ArtistEasle::UpdateRecordButton() {
    const bool usable = HasSound() || IsRecordingAllowed();
    SetButtonState(buttons_[kRecordSlot].get(), usable ? FWButton::kNormal : FWButton::kDimmed,
                   usable);
}

void ArtistEasle::EnableDone() {
    SetButtonState(buttons_[kDoneSlot].get(), FWButton::kNormal, true);
    UpdateRecordButton();
}

void ArtistEasle::DisableDone() {
    SetButtonState(buttons_[kDoneSlot].get(), FWButton::kDimmed, false);
    UpdateRecordButton();
}

void ArtistEasle::EnablePaste() {
    SetButtonState(buttons_[kPasteSlot].get(), FWButton::kNormal, true);
}

void ArtistEasle::ShowUndo() {
    FWButton &undo = *buttons_[kUndoSlot];
    undo.SetImages(kUndoImages);
    SetButtonState(&undo, FWButton::kNormal, true);
}

void ArtistEasle::ToggleUndoRedo() {
    FWButton &undo = *buttons_[kUndoSlot];
    // The button's picture is the only record of which state it shows: 500157 means undo, so the
    // redo pictures and tip follow, and the other way round.
    const bool showsUndo = undo.GetImages().normal == kUndoImages.normal;
    undo.SetImages(showsUndo ? kRedoImages : kUndoImages);
    if (pane_ != nullptr) {
        pane_->RemoveToolTip(&undo);
        pane_->AddToolTip(&undo, showsUndo ? kRedoTip : kUndoTip);
    }
    SetButtonState(&undo, FWButton::kNormal, true);
}

FWButton *ArtistEasle::GetButton(int32_t command) const {
    for (const auto &button : buttons_) {
        if (button->GetCommand() == command) {
            return button.get();
        }
    }
    return nullptr;
}

FWRadioButton *ArtistEasle::GetToolButton(int32_t command) const {
    for (const auto &button : toolButtons_) {
        if (button->GetCommand() == command) {
            return button.get();
        }
    }
    return nullptr;
}

// ---- Pictures and sound ----

bool ArtistEasle::HasSound() const {
    // A recorded take counts too, since AttachSound gives it kPlaceholderId as its sound id. The
    // null test covers calls while there is no cell.
    return cell_ && cell_->GetSoundId() != 0;
}

int32_t ArtistEasle::DropPlayer(MediaPlayer *player) {
    if (player == nullptr || !face_->GetBoundsRect().Contains(player->GetBoundsRect())) {
        return 0;
    }
    return cell_->LoadPlayer(*player) ? 1 : 0;
}

// A step still scheduled means the cell is running; one at rest is left alone.
void ArtistEasle::StopCellPlaying() {
    if (cell_->GetNextTime() != kNotScheduled) {
        cell_->Stop();
    }
}

// Turns the canvas cursors off and loads image set 6 first; OnRecordDone turns the cursors on
// again and loads set 7. The dialog gets its own sound object, and the cell's sound is not
// replaced or cleared until OnRecordDone.
void ArtistEasle::StartRecording() {
    SetCursorRegionsActive(false);
    XBusyCursor busy(fw::kWaitCursor);
    if (pane_ != nullptr) {
        pane_->LoadImageSets(6);
    }
    std::unique_ptr<XSound> sound;
    // The recorded sound is tried first because its id is only a placeholder and cannot be used to
    // build a sound. With neither, the dialog gets null.
    if (cell_->GetRecordedSound()) {
        sound = std::make_unique<XSound>(*cell_->GetRecordedSound());
    } else if (cell_->GetSoundId() != 0 && cell_->GetSoundId() != MediaPlayer::kPlaceholderId) {
        sound = std::make_unique<XSound>(cell_->GetSoundId());
    }
    // The dialog runs by itself and calls back through OnRecordDone. One that cannot be made
    // leaves the easel as it was before the press.
    try {
        dialog_ = std::make_unique<SoundRecordDialog>(layer_, this, kRecordLimit, std::move(sound));
        // dialog_ owns the dialog, so closing must not delete it as well.
        dialog_->SetDeleteOnClose(false);
    } catch (const CException &) {
        // With no dialog made, no command is posted. Passing cancelled leaves the cell's sound
        // alone, so the call just restores the images, cursors and record button.
        OnRecordDone(nullptr, true, false);
    }
}

// A take that was not cancelled replaces the sound, even if delete was pressed too. Delete without
// a take clears the sound. Cancel drops the take and ignores delete. AttachSound refreshes play
// and done by itself, so the delete branch has to do that here.
void ArtistEasle::OnRecordDone(std::unique_ptr<XMemorySound> take, bool cancelled, bool deleted) {
    if (dialog_) {
        // The dialog is closing and calls from inside itself: it goes once the call is over.
        PostCommand(this, kSoundDialogClosed);
    }
    if (take && !cancelled) {
        cell_->AttachSound(std::move(take));
    } else if (!cancelled && HasSound() && deleted) {
        cell_->ClearSound(true);
        cell_->UpdatePlayButton();
        cell_->UpdateDoneButton();
    }
    if (pane_ != nullptr) {
        pane_->LoadImageSets(7);
    }
    SetCursorRegionsActive(true);
    UpdateRecordButton();
}
