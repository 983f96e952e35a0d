/*
 * Builds and runs the modal dialog that the file dialogs share: a thumbnail table with scroll
 * arrows, an optional trash can, and OK and Cancel buttons. RunModal opens it, which creates the
 * controls through OnOpen and SetUp, then lets the host drive FileDialogLoop until the dialog
 * closes. Commands from the buttons, table and trash can pass through HandleCommand, which adds
 * their sounds. Changes to the files themselves wait for Commit, which writes moved positions and
 * deletes trashed works.
 */
#include "activities/services/files/CBaseFileDialog.h"

#include "activities/services/files/CScrollerArrow.h"
#include "activities/services/files/CThumbnailTable.h"
#include "activities/services/files/CTrashCan.h"
#include "activities/services/files/SavedWorkHeader.h"
#include "framework/controls/XADButton.h"
#include "framework/controls/XTextBoxAnimation.h"
#include "framework/core/FileNames.h"
#include "framework/core/XFileSpec.h"
#include "framework/core/XLoopClient.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/display/XBasicPane.h"
#include "framework/display/XLayerPane.h"
#include "game/FFarwindApp.h"
#include "platform/Clock.h"
#include "platform/Exceptions.h"
#include "platform/Host.h"

namespace {

void AllowAdultSwitch(int32_t allowed) {
    if (FFarwindApp *app = GetFarwindApp()) {
        app->AllowAdultSwitch(allowed);
    }
}

// The dialog's own loop: the host delivers the messages, this runs the idle work, keeps the
// cursor an I-beam over the name box, and closes the dialog as Cancel when a quit waits.
class FileDialogLoop : public platform::Host::ModalLoop {
public:
    FileDialogLoop(CBaseFileDialog &dialog, platform::Host &host) : dialog_(dialog), host_(host) {}

    bool IsModalDone() override { return !dialog_.IsOpen(); }

    void ModalIdle() override {
        const uint32_t now = platform::TickCount();
        // The first pass checks at once; later ones wait kCursorCheckMs. Unsigned subtraction
        // keeps the interval right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32.
        if (first_ || now - lastCursorCheck_ >= CBaseFileDialog::kCursorCheckMs) {
            first_ = false;
            lastCursorCheck_ = now;
            SetCursor(IsOverNameBox() ? CBaseFileDialog::kIBeamCursor
                                      : CBaseFileDialog::kArrowCursor);
        }
        RunModalIdlePass();
        // The idle pass may itself close the dialog, so it is tested again before a message is
        // pumped. A result of 2 is the waiting quit.
        if (dialog_.IsOpen() && host_.PumpOneMessage() == 2) {
            EndAsCancel();
        }
    }

    void EndAsCancel() override {
        if (dialog_.IsOpen()) {
            // The qualified call goes straight to the base dialog, bypassing
            // CBaseFileDialog::HandleCommand and with it the button sound.
            dialog_.XAnimDialog::HandleCommand(kDialogCancel, &dialog_);
        }
    }

private:
    bool IsOverNameBox() const {
        XAnimationLayer *layer = dialog_.GetLayer();
        XLayerPane *pane = layer != nullptr ? layer->GetPane() : nullptr;
        if (pane == nullptr) {
            return false;
        }
        const XPoint mouse = XGetMouseLocation(pane);
        for (XAnimation *control : dialog_.GetControls()) {
            auto *box = dynamic_cast<XTextBoxAnimation *>(control);
            XRect bounds;
            // The comma expression fills bounds before testing them, and only for a text box that
            // is active and visible.
            if (box != nullptr && box->IsActive() && box->IsVisible() &&
                (box->GetBounds(bounds), bounds.Contains(mouse))) {
                return true;
            }
        }
        return false;
    }

    void SetCursor(uint32_t cursor) {
        // The host is called only when the cursor changes, not at every check.
        if (cursor != cursor_) {
            cursor_ = cursor;
            host_.SetCursor(cursor);
        }
    }

    CBaseFileDialog &dialog_;
    platform::Host &host_;
    uint32_t lastCursorCheck_ = 0;
    uint32_t cursor_ = 0;
    bool first_ = true;
};

} // namespace

CBaseFileDialog::CBaseFileDialog(XAnimationLayer *layer, int32_t faceSpriteId,
                                 const XDirSpec &folder, const XString &extension, int32_t baseId,
                                 const SaveDialogMediaIds *media)
    : XAnimDialog(faceSpriteId, layer, nullptr, XPoint(0, 0), true), folder_(folder),
      extension_(extension), baseId_(baseId), media_(media),
      previousTarget_(XCmdTarget::GetCurrentTarget()) {
    // The runner keeps the dialog on its own stack.
    SetDeleteOnClose(false);
    // Switching to the adult part is blocked for the dialog's whole lifetime; the destructor
    // allows it again.
    AllowAdultSwitch(0);
}

CBaseFileDialog::~CBaseFileDialog() {
    // The arrows sit in the table's chain; they leave it before the table goes.
    for (std::unique_ptr<CScrollerArrow> *arrow : {&upArrow_, &downArrow_}) {
        RemoveControl(arrow->get());
        arrow->reset();
    }
    // Gives the command focus back to whoever had it at construction, unless it is still there or
    // there was none.
    if (XCmdTarget::GetCurrentTarget() != previousTarget_ && previousTarget_ != nullptr) {
        XCmdTarget::SwitchTarget(previousTarget_);
    }
    AllowAdultSwitch(1);
}

// Returns the dialog's result once the loop ends. On a CException the dialog is closed before the
// exception goes on to the runner, which chooses the alert.
int32_t CBaseFileDialog::RunModal() {
    platform::Host *host = platform::GetHost();
    try {
        if (host == nullptr) {
            throw CNotSupportedException("A file dialog needs a host to run its loop in.");
        }
        Open();
        // Draws the freshly opened dialog now instead of waiting for the loop's first pass.
        if (XLayerPane *pane = layer_ != nullptr ? layer_->GetPane() : nullptr) {
            pane->FlushDamage();
        }
        FileDialogLoop loop(*this, *host);
        host->RunModalLoop(loop);
        host->SetCursor(kArrowCursor);
        return GetResult();
    } catch (const CException &) {
        Close();
        throw;
    }
}

bool CBaseFileDialog::IsOKActive() const {
    return okButton_ != nullptr && okButton_->IsActive();
}

// Redraws the button only when its state really changes, so it can be called freely; before SetUp
// has made the button it does nothing.
void CBaseFileDialog::SetOKActive(bool active) {
    if (okButton_ != nullptr && okButton_->IsActive() != active) {
        okButton_->SetActive(active);
        okButton_->Invalidate(true);
    }
}

// Without a media table each sound has id 0, which PlaySound treats as silence.
int32_t CBaseFileDialog::MediaId(SaveDialogMediaIds::Sound sound) const {
    return media_ != nullptr ? media_->Get(sound) : 0;
}

void CBaseFileDialog::PlaySound(SaveDialogMediaIds::Sound sound) {
    if (MediaId(sound) != 0) {
        sound_.Play(MediaId(sound));
    }
}

void CBaseFileDialog::OnOpen() {
    SetUp();
}

// The table must come first, because both arrows are built on it. Sprites are numbered from
// baseId_: +1 and +2 for the arrows, +3 Cancel, +4 OK and +6 the trash can.
void CBaseFileDialog::SetUp() {
    // The table is exactly as large as its visible cells: cell size times visible count in each
    // direction.
    const XSize tableSize(CThumbnailTable::kCellSize.x * CThumbnailTable::kVisibleCells.x,
                          CThumbnailTable::kCellSize.y * CThumbnailTable::kVisibleCells.y);
    table_ = new CThumbnailTable(layer_, XRect(kTablePosition, tableSize), this, folder_,
                                 extension_, dragEnabled_);
    AddControl(table_, kTablePosition);
    table_->Invalidate(true);

    const int32_t arrowDown = MediaId(SaveDialogMediaIds::kArrowDown);
    const int32_t arrowStep = MediaId(SaveDialogMediaIds::kArrowStep);
    upArrow_ = std::make_unique<CScrollerArrow>(table_, baseId_ + 1, kScrollUpCommand, arrowDown,
                                                arrowStep);
    AddControl(upArrow_.get(), kUpArrowPosition);
    downArrow_ = std::make_unique<CScrollerArrow>(table_, baseId_ + 2, kScrollDownCommand,
                                                  arrowDown, arrowStep);
    AddControl(downArrow_.get(), kDownArrowPosition);
    // The arrows show from the start whether there is anything to scroll.
    upArrow_->UpdateState();
    downArrow_->UpdateState();

    // SetHasTrashCan must therefore be called before the dialog opens; without a can, trashCan_
    // stays null and Commit skips the deletions.
    if (hasTrashCan_) {
        trashCan_ = new CTrashCan(layer_, this, baseId_ + 6, MediaId(SaveDialogMediaIds::kGrab),
                                  MediaId(SaveDialogMediaIds::kDropTrash));
        AddControl(trashCan_, kTrashPosition);
        trashCan_->SetOrder(kTrashOrder);
        trashCan_->Invalidate(true);
    }

    cancelButton_ = new XADButton(this, baseId_ + 3, 3, kCancelPosition, kDialogCancel);
    okButton_ = new XADButton(this, baseId_ + 4, 3, kOKPosition, kDialogOK);
}

// Plays the button-down sound before the base class handles the press. Inactive buttons stay
// silent.
bool CBaseFileDialog::HandleMouseDown(const XEvent &event) {
    if (media_ != nullptr) {
        const XPoint where = event.GetWhere();
        for (XADButton *button : {okButton_, cancelButton_}) {
            if (button != nullptr && button->IsActive() && button->HitTest(where)) {
                PlaySound(SaveDialogMediaIds::kButtonDown);
                break;
            }
        }
    }
    return XAnimDialog::HandleMouseDown(event);
}

// Shows the matching button pressed before passing the command on, so a command sent from
// elsewhere looks like a click. OK with an inactive button, and any command other than OK and
// Cancel, returns 0 without reaching the base class.
int CBaseFileDialog::SendCommand(int32_t command) {
    if (command == kDialogOK && IsOKActive()) {
        okButton_->ShowPressed(XAnimButton::kClickWaitMs);
        return XAnimDialog::SendCommand(command);
    }
    if (command == kDialogCancel && cancelButton_ != nullptr) {
        cancelButton_->ShowPressed(XAnimButton::kClickWaitMs);
        return XAnimDialog::SendCommand(command);
    }
    return 0;
}

// Lets the base dialog act first, then plays the sound that belongs to the command.
int CBaseFileDialog::HandleCommand(int32_t command, XCmdTarget *sender) {
    if (command == kDialogOK && !IsOKActive()) {
        // A posted OK (a double click) may arrive after the button went inactive.
        return 1;
    }
    int handled = XAnimDialog::HandleCommand(command, sender);
    if (command == kDialogOK || command == kDialogCancel) {
        PlaySound(SaveDialogMediaIds::kButtonDone);
    } else if (command == kDroppedThumbnailsCommand) {
        PlaySound(SaveDialogMediaIds::kDropTable);
    } else if (command == kGrabThumbnailCommand) {
        // A grab is always reported as handled, whereas a drop keeps the base class's answer.
        PlaySound(SaveDialogMediaIds::kGrab);
        handled = 1;
    }
    return handled;
}

// Makes the changes shown in the table permanent: closes up empty rows, stores new positions and
// deletes what lies in the trash. The work passed in, if any, is left out of both steps, so its
// file is neither rewritten nor deleted here; null leaves nothing out.
void CBaseFileDialog::Commit(const SFileInfo *work) {
    if (table_ != nullptr) {
        int32_t emptyRowsAbove = 0;
        for (int32_t row = 0; row < table_->GetRowCount(); ++row) {
            bool rowEmpty = true;
            for (int32_t column = 0; column < table_->GetColumnCount(); ++column) {
                const XPoint cell(column, row);
                if (!table_->HasThumbnail(cell)) {
                    continue;
                }
                rowEmpty = false;
                const SFileInfo &entry = table_->GetItem(cell);
                SFileInfo moved = entry;
                // Each work moves up by the number of empty rows above it, keeping its column.
                // With row 1 empty, a work in row 2 is stored in row 1, and after a second empty
                // row 3 one in row 4 goes to row 2.
                moved.position = XPoint(column, row - emptyRowsAbove);
                // Only a position that differs from the stored one is written, and only while the
                // file still exists.
                if (moved.position != entry.position &&
                    (work == nullptr || !entry.IsSameWork(*work)) &&
                    FileOrFolderExists(folder_, entry.fileName) != 0) {
                    try {
                        UpdateSavedPosition(folder_, moved);
                    } catch (const CException &) {
                        // A work whose row cannot be written keeps its old row; the table
                        // places it again when next read.
                    }
                }
            }
            // Counted after the whole row is scanned, so the shift applies to the rows below it.
            if (rowEmpty) {
                ++emptyRowsAbove;
            }
        }
    }
    // Until this point trashed works still have their files; the existence test passes over those
    // that are already gone.
    if (trashCan_ != nullptr && !trashCan_->IsEmpty()) {
        for (const STrashedFile &trashed : trashCan_->GetTrashedFiles()) {
            if (work != nullptr && trashed.info.IsSameWork(*work)) {
                continue;
            }
            const XFileSpec file(folder_, trashed.info.fileName);
            if (XFileSpec::Exists(file)) {
                XFileSpec::Delete(file);
            }
        }
    }
}
