/*
 * Brings one work from the draggable thumbnail and the name box to the entry that is to be saved.
 * The work's place is looked up in the table each time it is needed, so no stored cell can go
 * stale. Drag, drop, trash and typing commands meet in HandleCommand, which refreshes the copies
 * of the title and the OK button. GetFileInfo then builds the final entry from the cell and the
 * name box.
 */
#include "activities/services/files/CSaveDialog.h"

#include "activities/services/files/CSaveThumbnail.h"
#include "activities/services/files/CThumbnailTable.h"
#include "activities/services/files/CTrashCan.h"
#include "framework/controls/XTextBoxAnimation.h"
#include "framework/core/FileNames.h"
#include "framework/display/XBusyCursor.h"

#include <cctype>

namespace {

bool HasVisibleCharacter(const XString &text) {
    for (uint32_t i = 0; i < text.GetLength(); ++i) {
        if (std::isspace(static_cast<unsigned char>(text.GetAt(i))) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

// `work` must not be null, as it is copied at once, and it must stay alive while the dialog can
// receive typing, because HandleCommand writes through callerWork_.
CSaveDialog::CSaveDialog(XAnimationLayer *layer, const XDirSpec &folder, SFileInfo *work,
                         const XString &extension, int32_t baseId, const SaveDialogMediaIds *media)
    : CBaseFileDialog(layer, baseId + 5, folder, extension, baseId, media), work_(*work),
      callerWork_(work) {
    SetHasTrashCan(true);
}

CSaveDialog::~CSaveDialog() = default;

void CSaveDialog::SetUp() {
    XBusyCursor busy(kWaitCursor);
    CBaseFileDialog::SetUp();
    CThumbnailTable *table = GetTable();
    // The table refuses a drop on a filled cell, so in a full table the work could go nowhere but
    // the trash can.
    if (table->FindFirstEmptyCell() == XPoint(-1, -1)) {
        table->InsertRow(0, false);
    }

    nameBox_ = new XTextBoxAnimation(layer_, XRect(kNameBoxPosition, kNameBoxSize), this);
    nameBox_->SetMaxLength(kNameMaxLength, false);
    nameBox_->SetText(work_.title, false);
    nameBox_->SetSelection(0, static_cast<int32_t>(work_.title.GetLength()), false);
    nameBox_->SetSelectionColor(XRGBColor(150, 200, 255), false);
    nameBox_->SetSelectedTextColor(XRGBColor(0, 0, 0), false);
    AddControl(nameBox_, kNameBoxPosition);
    nameBox_->Invalidate(true);

    thumbnail_ = new CSaveThumbnail(work_, layer_, MediaId(SaveDialogMediaIds::kGrab));
    AddControl(thumbnail_, kThumbnailPosition);
    thumbnail_->Invalidate(true);
    UpdateOKButton();
}

void CSaveDialog::Open() {
    XAnimDialog::Open();
    if (nameBox_ != nullptr) {
        XCmdTarget::SwitchTarget(nameBox_);
    }
}

XPoint CSaveDialog::GetWorkCell() const {
    CThumbnailTable *table = GetTable();
    if (table == nullptr) {
        return {-1, -1};
    }
    for (int32_t row = 0; row < table->GetRowCount(); ++row) {
        for (int32_t column = 0; column < table->GetColumnCount(); ++column) {
            const XPoint cell(column, row);
            if (table->HasThumbnail(cell) && table->GetItem(cell).IsSameWork(work_)) {
                return cell;
            }
        }
    }
    return {-1, -1};
}

bool CSaveDialog::IsWorkInTrash() const {
    const CTrashCan *can = GetTrashCan();
    // A place in the table outweighs the trash: while a cell holds the work, it does not count as
    // thrown away.
    if (GetWorkCell() != XPoint(-1, -1) || can == nullptr || can->IsEmpty()) {
        return false;
    }
    for (const STrashedFile &trashed : can->GetTrashedFiles()) {
        if (trashed.info.IsSameWork(work_) && trashed.info.LooksAlike(work_)) {
            return true;
        }
    }
    return false;
}

void CSaveDialog::UpdateOKButton() {
    bool active = IsWorkInTrash();
    if (!active && nameBox_ != nullptr) {
        active = HasVisibleCharacter(nameBox_->GetText()) && GetWorkCell() != XPoint(-1, -1);
    }
    SetOKActive(active);
}

void CSaveDialog::RetitleWorkCell(const XString &title) {
    const XPoint cell = GetWorkCell();
    if (cell == XPoint(-1, -1)) {
        return;
    }
    // GetItem gives read access only, so a copy is changed and handed back through SetItem, which
    // stores it and redraws the cell.
    SFileInfo entry = GetTable()->GetItem(cell);
    if (entry.title != title) {
        entry.title = title;
        GetTable()->SetItem(cell, entry, true);
    }
}

int CSaveDialog::HandleCommand(int32_t command, XCmdTarget *sender) {
    const bool okActive = IsOKActive();
    const int handled = CBaseFileDialog::HandleCommand(command, sender);
    if (command == kTrashedCommand) {
        UpdateOKButton();
    } else if (command == kDroppedThumbnailsCommand || command == kDraggedThumbnailsCommand) {
        UpdateOKButton();
        // A work that has just landed in a cell takes the present text of the name box. If it
        // landed elsewhere, RetitleWorkCell finds no cell and does nothing.
        if (nameBox_ != nullptr) {
            RetitleWorkCell(nameBox_->GetText());
        }
    } else if (command == kFieldChangedCommand && nameBox_ != nullptr) {
        const XString title = nameBox_->GetText();
        // The title lives in several copies: the cell's entry, the caller's entry, work_ and the
        // thumbnail's own. All must follow the typing, or a later drag of the thumbnail would
        // carry the old title.
        RetitleWorkCell(title);
        callerWork_->title = title;
        work_.title = title;
        if (thumbnail_ != nullptr) {
            thumbnail_->SetTitle(title);
        }
        UpdateOKButton();
        return 1;
    } else if (command == kDialogOK && okActive) {
        Commit(&work_);
    }
    return handled;
}

SFileInfo CSaveDialog::GetFileInfo() const {
    const XPoint cell = GetWorkCell();
    SFileInfo entry = cell != XPoint(-1, -1) ? GetTable()->GetItem(cell) : work_;
    entry.position = cell;
    entry.title = nameBox_ != nullptr ? nameBox_->GetText() : work_.title;
    XString name = entry.title;
    name += ".";
    name += GetExtension();
    // A title may hold 64 characters, so with a three-letter extension the raw name can reach 68,
    // well over the limit of 31. The limit is passed again below because avoiding a name already
    // in use changes the name once more.
    const XString legal = MakeLegalFileName(name, kFileNameLimit);
    XString dotted(".");
    dotted += GetExtension();
    entry.fileName = MakeUniqueFileName(GetFolder(), legal, kFileNameLimit, dotted);
    return entry;
}
