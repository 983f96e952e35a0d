/*
 * Lets rows of tiles be edited and then turns them into engine commands. OnOpen builds the
 * controls when there are none and unlocks editing; tile drops and row drags then change the trays
 * and the order of rows_. The fly button locks the log and runs Fly, which fills the engine's
 * queue from rows_, while SetPointerRow and SetCurrentRowMarker show progress. locked_ and the
 * tile-drag switch in shared_ change together. flyButton_ doubles as the sign that the controls
 * exist, since they are built together and given up together.
 */
#include "activities/airshow/log/AFlightLog.h"

#include "activities/airshow/dialogs/AirShowDialogHost.h"
#include "activities/airshow/engine/AGameCommand.h"
#include "activities/airshow/engine/AGameCommandList.h"
#include "activities/airshow/engine/AirGame.h"
#include "activities/airshow/log/ALogRow.h"
#include "activities/airshow/log/ALogTile.h"
#include "activities/airshow/log/ALogTray.h"
#include "framework/core/XPostedCmd.h"
#include "framework/display/XSpriteAnimation.h"
#include "framework/media/XSprite.h"
#include "game/FWLatchButton.h"
#include "game/FarwindPane.h"
#include "text/CToolTipManager.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr FWButtonImages kFlyImages{600207, 600206};
constexpr FWButtonImages kPauseImages{600209, 600208};

} // namespace

// The clamp keeps the loops over rowCount_ inside rows_: a request for 20 rows opens 15, a
// negative one opens none.
AFlightLog::AFlightLog(FarwindPane *pane, AirGame *engine, int32_t rowCount, int32_t left)
    : ADragDropDialog(kFace, pane, XRect(left, -5, left + kWidth, 360), kOrder, kFromBelow, kStep,
                      &kAirShowMediaIds),
      engine_(engine), rowCount_(static_cast<uint16_t>(std::clamp(rowCount, 0, kMaxRows))),
      left_(static_cast<uint16_t>(left)) {}

AFlightLog::~AFlightLog() {
    // Tips are removed by the button's pointer, so they go before the buttons. The rows go last,
    // while shared_ is still alive for their trays.
    tips_.Remove(flyButton_.get());
    tips_.Remove(pauseButton_.get());
    flyButton_.reset();
    pauseButton_.reset();
    header_.reset();
    pointer_.reset();
    for (std::unique_ptr<ALogTile> &tile : tiles_) {
        tile.reset();
    }
    draggedRow_ = nullptr;
    for (std::unique_ptr<ALogRow> &row : rows_) {
        row.reset();
    }
}

void AFlightLog::SetLayer(XAnimationLayer *layer, bool attached) {
    if (layer == nullptr) {
        // The layer is going and deletes what stands on it (some of it may be gone already).
        static_cast<void>(header_.release());
        static_cast<void>(flyButton_.release());
        static_cast<void>(pauseButton_.release());
        static_cast<void>(pointer_.release());
        for (std::unique_ptr<ALogTile> &tile : tiles_) {
            static_cast<void>(tile.release());
        }
        for (std::unique_ptr<ALogRow> &row : rows_) {
            // The row objects stay and give up only their trays; BuildControls replaces them at
            // the next opening.
            if (row) {
                row->ReleaseTray();
            }
        }
    }
    ADragDropDialog::SetLayer(layer, attached);
}

void AFlightLog::SetUpButton(FWButton &button, int32_t tip) {
    button.SetOrder(kControlOrder);
    tips_.Add(&button, tip);
}

void AFlightLog::BuildControls() {
    flyButton_ = std::make_unique<FWLatchButton>(kFly, this, layer_, FlyButtonAt(left_), kFlyImages,
                                                 &kAirShowButtonSounds);
    SetUpButton(*flyButton_, kFlyTip);
    pauseButton_ = std::make_unique<FWLatchButton>(kPause, this, layer_, SideButtonAt(left_),
                                                   kPauseImages, &kAirShowButtonSounds);
    SetUpButton(*pauseButton_, kPauseTip);

    header_ = std::make_unique<XSpriteAnimation>(layer_);
    header_->SetSpriteIDAndMoveTo(kHeader, XPoint(left_, 350));
    header_->SetOrder(kControlOrder);
    pointer_ = std::make_unique<XSpriteAnimation>(layer_);
    pointer_->SetSpriteID(kPointerEditing);
    pointer_->SetOrder(kControlOrder);

    // The table has to be chosen before the tiles are made, because each tile's descriptor is
    // looked up with IsTableB. It is off without an engine or with unlimited fuel.
    shared_.SetTableB(engine_ != nullptr && !engine_->IsFuelUnlimited());
    for (int32_t code = 0; code < ALogTile::kPaletteCount; ++code) {
        tiles_[static_cast<size_t>(code)] =
            std::make_unique<ALogTile>(this, code, LogTileDescriptor(code, shared_.IsTableB()));
    }
    shared_.LoadMarkPictures();
    for (int32_t i = 0; i < rowCount_; ++i) {
        rows_[static_cast<size_t>(i)] = std::make_unique<ALogRow>(this, i, rowCount_);
    }
}

void AFlightLog::OnOpen() {
    MakeFormButton();
    if (!flyButton_) {
        BuildControls();
    }
    EnableEditing();
    ResetPointer();
    ADragDropDialog::OnOpen();
}

void AFlightLog::OnClose() {
    ADragDropDialog::OnClose();
    if (header_) {
        header_->SetVisible(false);
    }
    if (owner_ != nullptr) {
        PostCommand(owner_, kLogClosed);
    }
}

void AFlightLog::ShowContents(bool show) {
    // Before the first opening and after the layer has gone there is nothing to show, and the
    // pointers used below would be null.
    if (!flyButton_) {
        return;
    }
    logbuttons::Show(flyButton_.get(), show);
    pointer_->SetVisible(show);
    if (!show) {
        pauseButton_->SetVisible(false);
    }
    for (std::unique_ptr<ALogTile> &tile : tiles_) {
        tile->SetVisible(show);
    }
    for (int32_t i = 0; i < rowCount_; ++i) {
        rows_[static_cast<size_t>(i)]->GetTray().SetVisible(show);
    }
    header_->SetVisible(true);
}

ALogRow *AFlightLog::GetRow(int32_t i) const {
    return i >= 0 && i < rowCount_ ? rows_[static_cast<size_t>(i)].get() : nullptr;
}

ALogTile *AFlightLog::GetTile(int32_t code) const {
    return code >= 0 && code < ALogTile::kPaletteCount ? tiles_[static_cast<size_t>(code)].get()
                                                       : nullptr;
}

bool AFlightLog::HandleMouseDown(const XEvent &event) {
    if (locked_ != 0) {
        return false;
    }
    for (int32_t i = 0; i < rowCount_; ++i) {
        if (rows_[static_cast<size_t>(i)]->PressAt(event, false) != ALogTray::kOutside) {
            return true;
        }
    }
    return false;
}

int32_t AFlightLog::IndexOfRowAt(const XEvent &event) {
    for (int32_t i = 0; i < rowCount_; ++i) {
        // Stricter than HandleMouseDown: only kOnTray counts as a hit here, while there anything
        // but kOutside does.
        if (rows_[static_cast<size_t>(i)]->PressAt(event, true) == ALogTray::kOnTray) {
            return i;
        }
    }
    return -1;
}

void AFlightLog::PickUp(int32_t top) {
    // The sign is dropped and whole row steps are counted from the first top, so kFirstTop + 2 *
    // kRowStep gives slot 2. With no rows, the max keeps the upper bound from falling below the
    // lower one, which std::clamp does not allow.
    const int32_t slot = std::clamp((std::abs(top) - ALogRow::kFirstTop) / ALogRow::kRowStep, 0,
                                    std::max(rowCount_ - 1, 0));
    draggedRow_ = GetRow(slot);
    SetDraggedSlot(slot);
    ADragDropDialog::PickUp();
}

void AFlightLog::MoveDraggedRow(int32_t top) {
    if (draggedRow_ == nullptr) {
        return;
    }
    // No max is needed here or in Drop: draggedRow_ is set only when GetRow found a row, so
    // rowCount_ is at least 1.
    const int32_t target =
        std::clamp((std::abs(top) - ALogRow::kFirstTop) / ALogRow::kRowStep, 0, rowCount_ - 1);
    ShiftRows(rows_.data(), GetDraggedSlot(), target);
    SetDraggedSlot(target);
}

void AFlightLog::Drop(int32_t top) {
    ADragDropDialog::Drop();
    for (int32_t i = 0; i < rowCount_; ++i) {
        // Each row takes the slot of its place in rows_, which is also the order in which Fly
        // queues the rows.
        rows_[static_cast<size_t>(i)]->MoveToSlot(i);
    }
    if (draggedRow_ != nullptr) {
        ClearMarksFrom(
            std::clamp((std::abs(top) - ALogRow::kFirstTop) / ALogRow::kRowStep, 0, rowCount_ - 1));
    }
    draggedRow_ = nullptr;
}

// Sets the marks from the given row to the last back to kNotFlown. DropTile passes a negative row
// when no row is involved, and then nothing changes.
void AFlightLog::ClearMarksFrom(int32_t row) {
    if (row < 0) {
        return;
    }
    for (int32_t i = row; i < rowCount_; ++i) {
        rows_[static_cast<size_t>(i)]->GetTray().SetMark(AGameCommand::kNotFlown);
    }
}

void AFlightLog::TakeTileFromRow(const XEvent &event, int32_t code, const XPoint &at) {
    SetDragCursor();
    // DropTile falls back on this row when the tile lands outside the rows, so it is noted before
    // the drag starts.
    sourceRow_ = static_cast<int16_t>(IndexOfRowAt(event));
    if (ALogTile *tile = GetTile(code)) {
        tile->BeginDrag(event, at);
    } else {
        // A trick without a palette tile: taking it out takes it away.
        DropTile(event, ALogTile::kNoAction);
    }
}

// Puts the tile into the row under the event or discards it, then clears marks. A tile taken from
// array place 4 and released outside the rows finds index -1, falls back on sourceRow_ and clears
// the marks from 4 on; a missed palette tile has no source, so no marks change. kNoAction is a
// discard even over a row.
void AFlightLog::DropTile(const XEvent &event, int32_t code) {
    int32_t index = IndexOfRowAt(event);
    const bool taken = index >= 0 && code != ALogTile::kNoAction;
    if (taken) {
        ALogRow &row = *rows_[static_cast<size_t>(index)];
        if (code >= ALogTile::kFirstPlane && code <= ALogTile::kLastPlane) {
            row.AddPlaneTile(code);
        } else {
            row.SetActionTile(code);
        }
    } else {
        index = sourceRow_;
    }
    ClearMarksFrom(index);
    // A later drag from the palette has no source row.
    sourceRow_ = -1;
    PlaySoundIfSet(taken ? kTileDroppedSound : kTileDiscardedSound);
    SetArrowCursor();
}

// Rows count from 1 here: row 1 puts the pointer at kFirstTop, row 3 at kFirstTop + 2 * kRowStep,
// and row 0 one step before the first row. The number is kept even when there is no sprite to
// move.
void AFlightLog::SetPointerRow(int32_t row) {
    pointerRow_ = static_cast<uint16_t>(std::clamp(row, 0, kMaxRows));
    if (pointer_) {
        pointer_->MoveTo(
            XPoint(left_ + kPointerOffset,
                   ALogRow::kFirstTop + ALogRow::kRowStep * pointerRow_ - ALogRow::kRowStep));
    }
}

void AFlightLog::ResetPointer() {
    SetPointerRow(0);
}

void AFlightLog::SetCurrentRowMarker(int32_t mark) {
    // The pointer counts from 1 and rows_ from 0. Pointer row 0 becomes -1, for which GetRow
    // answers null, so no mark is set.
    if (ALogRow *row = GetRow(pointerRow_ - 1)) {
        row->GetTray().SetMark(mark);
    }
}

// Fills from the first command on and leaves the list's cursor at the start again. The shorter of
// the list and the open rows sets how many rows are filled; the others are not touched.
void AFlightLog::FillFromCommands(AGameCommandList &commands) {
    commands.Rewind();
    for (int32_t i = 0; i < rowCount_; ++i) {
        const AGameCommand *command = commands.Next();
        if (command == nullptr) {
            break;
        }
        rows_[static_cast<size_t>(i)]->FillFromCommand(*command);
    }
    commands.Rewind();
}

void AFlightLog::EnableEditing() {
    logbuttons::SetState(flyButton_.get(), FWButton::kNormal);
    logbuttons::SetState(pauseButton_.get(), FWButton::kHidden);
    if (pointer_) {
        pointer_->SetSpriteID(kPointerEditing);
    }
    ResetPointer();
    locked_ = 0;
    shared_.AllowTileDrag(true);
}

void AFlightLog::BeginFlying() {
    logbuttons::SetState(pauseButton_.get(), FWButton::kNormal);
    if (pointer_) {
        pointer_->SetSpriteID(kPointerFlying);
    }
    locked_ = 1;
    shared_.AllowTileDrag(false);
}

void AFlightLog::LockEditing() {
    locked_ = 1;
    shared_.AllowTileDrag(false);
}

void AFlightLog::UnlockEditing() {
    locked_ = 0;
    shared_.AllowTileDrag(true);
}

void AFlightLog::DimButtons() {
    logbuttons::SetState(flyButton_.get(), FWButton::kDimmed);
}

void AFlightLog::ResetButtons() {
    logbuttons::SetState(flyButton_.get(), FWButton::kNormal);
    logbuttons::SetState(pauseButton_.get(), FWButton::kHidden);
}

// Changes only the engine's state; the log itself stays locked until EnableEditing or
// UnlockEditing is called.
void AFlightLog::StopFlying() {
    if (engine_ != nullptr) {
        engine_->SetState(AirGame::kApplyingShow);
    }
}

// Builds a command from each row and appends it between kFillingQueue and kPlayingShow, so playing
// is asked for only when the queue has been filled. Without an engine it returns before locking
// anything.
void AFlightLog::Fly(bool skipEmptyRows) {
    if (engine_ == nullptr) {
        return;
    }
    engine_->SetState(AirGame::kFillingQueue);
    LockEditing();
    for (int32_t i = 0; i < rowCount_; ++i) {
        const ALogTray &tray = rows_[static_cast<size_t>(i)]->GetTray();
        AGameCommand command;
        bool empty = true;
        for (int32_t p = 0; p < AGameCommand::kPlaneCount; ++p) {
            if (tray.HasPlane(p)) {
                command.AddPlane(p);
                empty = false;
            }
        }
        const int32_t code = tray.GetActionCode();
        if (code == ALogTile::kRefuel) {
            command.SetKind(AGameCommand::CmdRefuel);
        } else if (code >= ALogTile::kFirstLevel && code < ALogTile::kFirstTrick) {
            command.SetKind(AGameCommand::CmdAltitude);
            // The argument is the distance from the first code of the group: kFirstLevel + 2 gives
            // 2. Tricks are counted from kFirstTrick in the same way.
            command.SetArg(static_cast<uint16_t>(code - ALogTile::kFirstLevel));
        } else if (code == ALogTile::kNoAction) {
            // This overrides the planes found above: a row with planes but no action also counts
            // as empty.
            empty = true;
        } else {
            command.SetKind(AGameCommand::CmdTrick);
            command.SetArg(static_cast<uint16_t>(code - ALogTile::kFirstTrick));
        }
        command.SetStatus(tray.GetMark());
        if (!(empty && skipEmptyRows)) {
            engine_->GetQueue().Append(command);
        }
    }
    engine_->SetState(AirGame::kPlayingShow);
}

int AFlightLog::HandleCommand(int32_t command, XCmdTarget *sender) {
    switch (command) {
    case kFly:
        if (flyButton_ && flyButton_->IsLatched()) {
            logbuttons::SetState(pauseButton_.get(), FWButton::kNormal);
            BeginFlying();
            // Fly copies each tray's mark into its command's status, so the marks of an earlier
            // flight have to be cleared before it runs.
            ClearMarksFrom(0);
            tips_.Replace(flyButton_.get(), kFlyingTip);
            if (host_ != nullptr) {
                host_->ShowHelpButtons(false);
                host_->ClearScheduleHighlights();
            }
            Fly(SkipsEmptyRows());
        } else {
            StopFlying();
            tips_.Replace(flyButton_.get(), kFlyTip);
        }
        return 1;
    case kPause:
        if (pauseButton_ && pauseButton_->IsLatched()) {
            if (engine_ != nullptr) {
                engine_->Suspend();
            }
            tips_.Replace(pauseButton_.get(), kPausedTip);
        } else {
            if (engine_ != nullptr) {
                engine_->Resume();
            }
            tips_.Replace(pauseButton_.get(), kPauseTip);
        }
        return 1;
    case kStop:
        StopFlying();
        tips_.Replace(flyButton_.get(), kFlyTip);
        return 1;
    default:
        return ADragDropDialog::HandleCommand(command, sender);
    }
}
