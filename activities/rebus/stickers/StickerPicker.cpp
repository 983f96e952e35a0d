/*
 * Fills a column of four cells with stickers, from either a category of the sticker table or the
 * child's saved sticker files, and turns pages, adds and removes. The constructor reads the file
 * list and the table, builds the cells and buttons, and selects category 0. From then on current_
 * and pageStart_ say what the cells show. SelectCategory, TurnPage and RemoveSticker refill cells
 * through FillCell and EmptyCell, then UpdateCellButtons matches the sound and animation buttons
 * to the cells. The four newest own stickers stay loaded in recentCells_, which must follow the
 * order of the file list. Button and popup commands arrive in HandleCommand.
 */
#include "activities/rebus/stickers/StickerPicker.h"

#include "activities/rebus/media/MediaCell.h"
#include "activities/rebus/pane/MRebusPane.h"
#include "activities/rebus/problems/RebusElement.h"
#include "activities/rebus/stickers/StickerCategory.h"
#include "activities/rebus/stickers/StickerCell.h"
#include "activities/rebus/stickers/StickerFiles.h"
#include "activities/rebus/words/MWordBoxBoard.h"
#include "activities/services/files/FileDialogRunners.h"
#include "activities/services/pieces/CStickerPopup.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XInFileStream.h"
#include "framework/display/CCursorRegionSet.h"
#include "framework/display/XBusyCursor.h"
#include "framework/display/XSpriteAnimation.h"
#include "game/FWSharedIds.h"
#include "game/FWSingleStateButton.h"
#include "game/ShowAlert.h"
#include "platform/Exceptions.h"
#include "text/CTextBox.h"
#include "text/CTextCharMap.h"
#include "text/CTextFont.h"
#include "text/CTextNumber.h"
#include "text/LookupTable.h"
#include "text/ModulePalette.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr XRect kLabelRect{15, 5, 81, 20};
constexpr uint8_t kLabelAlignment = 68;
// The category's name is written in a light yellow.
constexpr uint8_t kLabelRed = 255;
constexpr uint8_t kLabelGreen = 255;
constexpr uint8_t kLabelBlue = 90;
constexpr XPoint kCategoryPlace{83, 4};
constexpr XPoint kNextPlace{54, 277};
constexpr XPoint kPreviousPlace{18, 277};
// Four rows 61 pixels apart, in step with the page cells by index. The sound button of a row sits
// 24 pixels below its animation button, as at 41 and 65 in the first row.
constexpr std::array<XPoint, 4> kAnimationPlaces = {{{78, 41}, {78, 102}, {78, 163}, {78, 224}}};
constexpr std::array<XPoint, 4> kSoundPlaces = {{{78, 65}, {78, 126}, {78, 187}, {78, 248}}};
constexpr int32_t kTrashTip = 591007;
constexpr int32_t kCategoryTip = 591009;
constexpr int32_t kPageTip = 591010;
constexpr int32_t kSoundTip = 591000;
constexpr int32_t kAnimationTip = 591029;
constexpr int32_t kBothTip = 591030;
constexpr int32_t kPopupList = 500311;
constexpr int32_t kPopupHighlight = 500219;
constexpr int32_t kPopupOrder = 2147482647;
// The other player's items, pictures, rest, period and sound, in place of the cell's own.
void CopyPlayer(MediaPlayer &cell, MediaPlayer &from) {
    cell.ClearSound(false);
    cell.ShowSoundIcon(false);
    cell.CopyFrom(from, false);
}

void EmptyPlayer(MediaPlayer &cell) {
    cell.ClearSound(false);
    cell.ShowSoundIcon(false);
}

} // namespace

// ---- Construction ----

namespace {

// The yellow label over the picker naming the category shown.
std::unique_ptr<CTextBox> MakeLabel(XAnimationLayer *layer) {
    auto label = std::make_unique<CTextBox>(kLabelRect, 0, CTextBuffer(), fw::kDefaultFont,
                                            kLabelAlignment, XRect());
    label->SetGroup(nullptr); // a label takes no keys
    CTextCharMap yellow;
    CTextFont::CopyCharMap(fw::kDefaultFont, yellow,
                           FindNearestPaletteIndex(kLabelRed, kLabelGreen, kLabelBlue, 9, 247));
    label->SetCharMap(yellow);
    label->SetFontNumber(static_cast<int16_t>(label->GetFontNumber() + 1));
    if (layer != nullptr) {
        label->SetLayer(layer, true);
        label->SetVisible(true);
    }
    return label;
}

// A hidden button over a page cell that plays its animation or its sound, its tip off.
std::unique_ptr<FWButton> MakeCellButton(int32_t command, XCmdTarget *target,
                                         XAnimationLayer *layer, const XPoint &place,
                                         int32_t picture, MRebusPane *pane, int32_t tip) {
    FWButtonImages images;
    images.normal = picture;
    auto button =
        std::make_unique<FWSingleStateButton>(command, target, layer, place, images, nullptr);
    button->SetState(FWButton::kHidden, false);
    if (pane != nullptr) {
        pane->AddToolTip(button.get(), tip);
        pane->EnableToolTip(button.get(), false);
    }
    return button;
}

} // namespace

// The order matters. The file list must be read before the loop, which loads the recent cells by
// index, and the categories must be read before SelectCategory. That call comes last because it
// uses the label, the trash, the cells and the buttons. With an empty table, category 0 is already
// the child's own stickers.
StickerPicker::StickerPicker(XAnimationLayer *layer, MWordBoxBoard *board, MRebusPane *pane)
    : layer_(layer), board_(board), pane_(pane) {
    trash_ = std::make_unique<XSpriteAnimation>(layer);
    trash_->SetSpriteIDAndMoveTo(kTrashSprite, kTrashPlace);
    trash_->SetVisible(false);
    if (pane != nullptr) {
        pane->AddToolTip(trash_.get(), kTrashTip);
        pane->EnableToolTip(trash_.get(), false);
    }
    MakeBrowseButtons(pane);
    label_ = MakeLabel(layer);

    table_ = std::make_unique<LookupTable>(kStickerTable, '\t');
    LoadStickerList();
    ownLabel_ = CTextBuffer(kOwnLabelText);
    ReadCategories();

    for (int32_t i = 0; i < kPageCells; ++i) {
        animationButtons_[i] = MakeCellButton(kAnimationCommand + i, this, layer,
                                              kAnimationPlaces[i], 500100, pane, kAnimationTip);
        soundButtons_[i] = MakeCellButton(kSoundCommand + i, this, layer, kSoundPlaces[i], 500101,
                                          pane, kSoundTip);
        pageCells_[i] = std::make_unique<StickerCell>(layer, this, i, pane);
        // Recent cells all get index 4, one past the page's indices 0 to 3. They serve as a loaded
        // store that FillCell copies from, so the first page of own stickers needs no file reads.
        recentCells_[i] = std::make_unique<StickerCell>(layer, this, kPageCells, pane);
        if (i < GetFileCount()) {
            LoadStickerFile(i, *recentCells_[i]);
        }
    }
    ReadPopupRows();
    SelectCategory(0);
}

void StickerPicker::MakeBrowseButtons(MRebusPane *pane) {
    FWButtonSounds sounds;
    sounds.press = 501502;
    sounds.click = 501503;
    FWButtonImages images;
    images.normal = 500104;
    images.pressed = 500103;
    categoryButton_ = std::make_unique<FWSingleStateButton>(kCategoryCommand, this, layer_,
                                                            kCategoryPlace, images, &sounds);
    images.normal = 500109;
    images.pressed = 500107;
    nextButton_ =
        std::make_unique<FWButton>(kNextPageCommand, this, layer_, kNextPlace, images, &sounds);
    images.normal = 500110;
    images.pressed = 500108;
    previousButton_ = std::make_unique<FWButton>(kPreviousPageCommand, this, layer_, kPreviousPlace,
                                                 images, &sounds);
    if (pane != nullptr) {
        pane->AddToolTip(categoryButton_.get(), kCategoryTip);
        pane->AddToolTip(nextButton_.get(), kPageTip);
        pane->AddToolTip(previousButton_.get(), kPageTip);
    }
}

// The pane was given pointers to objects that the picker owns, so the tips are removed while those
// objects still exist. The cursor regions are found again by the same rectangles they were added
// with.
StickerPicker::~StickerPicker() {
    if (pane_ != nullptr) {
        for (int32_t i = 0; i < kPageCells; ++i) {
            pane_->RemoveToolTip(animationButtons_[i].get());
            pane_->RemoveToolTip(soundButtons_[i].get());
        }
        for (XAnimation *animation : std::initializer_list<XAnimation *>{
                 trash_.get(), categoryButton_.get(), nextButton_.get(), previousButton_.get()}) {
            pane_->RemoveToolTip(animation);
        }
    }
    if (CCursorRegionSet *regions = GetCursorRegionSet()) {
        for (int32_t i = 0; i < kPageCells; ++i) {
            regions->RemoveRegion(CellRect(i), 0);
        }
    }
    // Members are destroyed in reverse order of declaration, so without this reset popupRows_ and
    // the cell buttons would be gone before the popup.
    popup_.reset();
}

// A category is a run of neighbouring rows with the same name in column 0. Rows named A, A, B give
// A first row 0 and count 2, and B first row 2 and count 1. A name that returns after another one
// starts a second category, so the table must keep its rows grouped.
void StickerPicker::ReadCategories() {
    CTextBuffer previous;
    for (int32_t row = 0; row < table_->GetRowCount(); ++row) {
        CTextBuffer name;
        table_->GetCell(0, row, name);
        if (row == 0 || name.Compare(previous, 0) != kTextEqual) {
            categories_.push_back(std::make_unique<StickerCategory>(name, row));
        }
        previous = name;
    }
    for (size_t i = 0; i < categories_.size(); ++i) {
        // A category ends where the next one starts, and the last ends with the table, so counts
        // can be set only after all first rows are known.
        const int32_t end =
            i + 1 < categories_.size() ? categories_[i + 1]->GetFirstRow() : table_->GetRowCount();
        categories_[i]->SetCount(end - categories_[i]->GetFirstRow());
    }
}

// Reads at most kMaxPopupRows rows, four numbers to a rectangle. The popup's selection is used
// directly as a category index, so the rows must stand in category order, with the child's own
// stickers right after the last table category.
void StickerPicker::ReadPopupRows() {
    LookupTable rows(kPopupTable, '\t');
    for (int32_t row = 0; row < rows.GetRowCount() && row < kMaxPopupRows; ++row) {
        int32_t values[4] = {0, 0, 0, 0};
        for (int32_t column = 0; column < 4; ++column) {
            CTextNumber cell;
            rows.GetCell(column, row, cell);
            cell.GetValue(values[column]);
        }
        popupRows_.emplace_back(values[0], values[1], values[2], values[3]);
    }
}

// ---- The child's own stickers ----

void StickerPicker::LoadStickerList() {
    const StickerFiles::Listing listing = ownStickers_.LoadStickerList();
    if (listing == StickerFiles::kScanFailed) {
        ShowTextAlert(2, 1, kScanFailedText);
    }
    // The cache is rewritten even after a failed scan, with whatever files were listed. Without a
    // folder it is left alone.
    if (listing != StickerFiles::kNoFolder) {
        WriteStickerCache();
    }
}

// Returns false for an empty list, an index out of range, a missing folder or a file that can't be
// read. An exception while reading ends here too, so one bad file doesn't stop the picker from
// being built or a page from being filled.
bool StickerPicker::LoadStickerFile(int32_t index, MediaPlayer &cell) {
    XBusyCursor busy(fw::kWaitCursor);
    XDirSpec folder;
    if (ownStickers_.Files().empty() || index < 0 || index >= GetFileCount() ||
        !StickerFiles::GetStickerFolder(folder) || !XDirSpec::Exists(folder)) {
        return false;
    }
    try {
        XInFileStream stream(GetFile(index), false);
        // The file is read into a temporary player and copied over only on success, so a read that
        // fails halfway leaves the cell as it was.
        MediaPlayer read(layer_, 641, 481, false, pane_);
        if (!StickerFiles::ReadSticker(stream, read)) {
            return false;
        }
        CopyPlayer(cell, read);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// Writes the sticker to a file first and changes the list, the recent cells and the cache only
// after that has worked. The player pointer is neither stored nor deleted here, and null does
// nothing.
void StickerPicker::AddSticker(MediaPlayer *player) {
    if (player == nullptr) {
        return;
    }
    XBusyCursor busy(fw::kWaitCursor);
    XDirSpec folder;
    if (!StickerFiles::GetStickerFolder(folder)) {
        return;
    }
    try {
        if (!XDirSpec::Exists(folder)) {
            XDirSpec::Create(folder);
        }
    } catch (const std::exception &) {
    }
    if (!XDirSpec::Exists(folder)) {
        return;
    }
    // Numbers count down and the list is kept newest first, so a new file takes the number below
    // the front one. The first sticker gets 99999999. If the front file is 99999997, the new one
    // tries 99999996.
    int32_t number = kFirstNumber;
    if (!ownStickers_.Files().empty()) {
        const XString newest = ownStickers_.Files().front().GetName();
        CTextNumber digits(
            XString(newest.GetData(), newest.GetLength() - ownStickers_.GetSuffix().GetLength()));
        digits.GetValue(number);
        number -= 1;
        // A front file numbered 0 gives -1, which starts the count again from the top.
        if (number < 0) {
            number = kFirstNumber;
        }
    }
    auto nameOf = [this](int32_t n) {
        XString name(std::to_string(n).c_str());
        name += ownStickers_.GetSuffix().CStr();
        return name;
    };
    // A file may exist on disk under the wanted number without being at the front of the list, so
    // the count goes on down to a free name and overwrites nothing. Below 1 there is no number
    // left and the sticker is refused.
    while (number >= 1 && XFileSpec::Exists(XFileSpec(folder, nameOf(number)))) {
        --number;
    }
    if (number < 1) {
        ShowTextAlert(1, 1, kNoNumberText);
        return;
    }
    const XFileSpec file(folder, nameOf(number));
    try {
        StickerFiles::WriteStickerFile(file, *player);
    } catch (const CException &failure) {
        // Nothing was listed: the sticker is lost, but no listed one is.
        if (const int32_t text = SaveFailureText(failure); text != 0) {
            ShowTextAlert(2, 1, text);
        }
        return;
    }
    ownStickers_.Files().insert(ownStickers_.Files().begin(), file);
    // Shifts the recent cells one place towards the end: a, b, c, d becomes d, a, b, c. The oldest
    // cell object lands in front and is reused for the new sticker.
    std::rotate(recentCells_.rbegin(), recentCells_.rbegin() + 1, recentCells_.rend());
    CopyPlayer(*recentCells_[0], *player);
    WriteStickerCache();
    // Switches to the own stickers at their first page, where the new one stands in the first
    // cell.
    SelectCategory(GetCategoryCount());
}

// Deletes the sticker shown in a page cell, then closes the gap in three places that must agree:
// the file list, the recent cells and the page. A cell that isn't on the page is ignored.
void StickerPicker::RemoveSticker(StickerCell *cell) {
    XBusyCursor busy(fw::kWaitCursor);
    int32_t c = -1;
    for (int32_t i = 0; i < kPageCells; ++i) {
        if (pageCells_[i].get() == cell) {
            c = i;
        }
    }
    if (c < 0 || ownStickers_.Files().empty()) {
        return;
    }
    int32_t f = pageStart_ + c;
    // The last cell may have been refilled from the start of the list, as done further down, so
    // the index wraps. With 7 files and page start 4, cell 3 gives 4 + 3 = 7, which is file 0.
    if (f >= GetFileCount()) {
        f -= GetFileCount();
    }
    if (f < 0 || f >= GetFileCount()) {
        return;
    }
    try {
        XFileSpec::Delete(GetFile(f));
    } catch (const std::exception &) {
    }
    ownStickers_.Files().erase(ownStickers_.Files().begin() + f);
    WriteStickerCache();
    const int32_t count = GetFileCount();
    if (f < kPageCells) {
        // Moves the removed sticker's cell to the end and the later ones forward: with f = 1, a,
        // b, c, d becomes a, c, d, b. The freed cell then takes file 3 if that many remain. This
        // must precede FillCell, which copies items 0 to 3 from these cells.
        std::rotate(recentCells_.begin() + f, recentCells_.begin() + f + 1, recentCells_.end());
        StickerCell &last = *recentCells_[kPageCells - 1];
        if (count >= kPageCells) {
            EmptyPlayer(last);
            LoadStickerFile(kPageCells - 1, last);
        } else {
            EmptyPlayer(last);
        }
    }
    // Exactly four stickers left fit on one page and the page buttons are about to go, so a later
    // page gives way to the first.
    if (count == kPageCells && pageStart_ != 0) {
        SelectCategory(GetCategoryCount());
    } else {
        // The removed file stood before the page start because its index wrapped, so the page's
        // items have all moved down by one.
        if (f < pageStart_) {
            --pageStart_;
        }
        // The cells after the gap are moved rather than reloaded, and each gets the home position
        // of its new index. The removed cell's object goes to the last place for reuse.
        std::unique_ptr<StickerCell> removed = std::move(pageCells_[c]);
        for (int32_t i = c; i + 1 < kPageCells; ++i) {
            pageCells_[i] = std::move(pageCells_[i + 1]);
            const XPoint home = StickerCell::CellHome(i);
            pageCells_[i]->SetHome(home.x, home.y);
        }
        pageCells_[kPageCells - 1] = std::move(removed);
        const XPoint home = StickerCell::CellHome(kPageCells - 1);
        pageCells_[kPageCells - 1]->SetHome(home.x, home.y);
        if (count < kPageCells) {
            EmptyCell(kPageCells - 1);
        } else {
            // Finds the item that follows the three cells before it, counted after the removal.
            // With 10 files, page start 4 and c = 1, f is 5 and count is 9, so (4 + 5 - 1 - 1) % 9
            // = 7, which was item 8 before. The remainder wraps past the end of the list to its
            // start.
            FillCell((kPageCells + f - c - 1) % count, kPageCells - 1);
        }
        UpdatePageButtons();
    }
    UpdateCellButtons();
}

// ---- Pages ----

int32_t StickerPicker::ItemCount() const {
    return IsOwnStickers() ? GetFileCount() : categories_.at(current_)->GetCount();
}

// Shows a category from its first page. An index out of range wraps: below zero gives the own
// stickers, which follow the table's categories, and above them gives category 0. ItemCount and
// IsOwnStickers read current_, so it is settled before either is called.
void StickerPicker::SelectCategory(int32_t value) {
    pageStart_ = 0;
    current_ = value;
    if (value < 0) {
        current_ = GetCategoryCount();
    } else if (value > GetCategoryCount()) {
        current_ = 0;
    }
    const int32_t n = ItemCount();
    CTextBuffer label = ownLabel_;
    if (!IsOwnStickers()) {
        table_->GetCell(0, categories_[current_]->GetFirstRow(), label);
    }
    label_->SetText(label);
    label_->Reflow(nullptr, false);
    for (int32_t i = 0; i < kPageCells; ++i) {
        if (i < n) {
            FillCell(i, i);
        } else {
            EmptyCell(i);
        }
    }
    // The trash belongs to the own stickers alone, as table stickers can't be deleted.
    trash_->SetVisible(IsOwnStickers());
    if (pane_ != nullptr) {
        pane_->EnableToolTip(trash_.get(), IsOwnStickers());
    }
    UpdatePageButtons();
    UpdateCellButtons();
}

// Turning past either end wraps round. With 10 items the pages start at 0, 4 and 8: forward from 8
// gives 12 and returns to 0, while back from 0 gives -4 and goes to (9 / 4) * 4 = 8. The number of
// items doesn't change, so the page buttons need no update.
void StickerPicker::TurnPage(int32_t step) {
    const int32_t n = ItemCount();
    pageStart_ += step;
    if (pageStart_ < 0) {
        pageStart_ = n == 0 ? 0 : ((n - 1) / kPageCells) * kPageCells;
    } else if (pageStart_ >= n) {
        pageStart_ = 0;
    }
    for (int32_t i = 0; i < kPageCells; ++i) {
        if (pageStart_ + i < n) {
            FillCell(pageStart_ + i, i);
        } else {
            EmptyCell(i);
        }
    }
    UpdateCellButtons();
}

// Here item counts within the whole category and i is the cell on the page. Callers run
// UpdateCellButtons afterwards, since this doesn't show the buttons.
void StickerPicker::FillCell(int32_t item, int32_t i) {
    StickerCell &cell = *pageCells_[i];
    EmptyPlayer(cell);
    if (IsOwnStickers()) {
        if (item < kPageCells) {
            CopyPlayer(cell, *recentCells_[item]);
        } else {
            LoadStickerFile(item, cell);
        }
    } else {
        RebusElement element;
        // Column 0 holds the category's name, so the sticker's media is read from column 1 on.
        element.Read(*table_, 1, categories_[current_]->GetFirstRow() + item);
        if (element.HasMedia()) {
            cell.SetElementMedia(element);
        }
    }
    // What counts is whether the cell ended up with items, so an item that couldn't be loaded gets
    // the same treatment as a place with no item.
    if (cell.HasItems()) {
        if (CCursorRegionSet *regions = GetCursorRegionSet()) {
            regions->AddRegion(kCellCursor, CellRect(i), 0, 0);
        }
    } else {
        EmptyCell(i);
    }
    cell.ShowItem(false);
}

// Takes away whatever would let the child use the cell: its cursor region, both buttons and their
// tips.
void StickerPicker::EmptyCell(int32_t i) {
    if (CCursorRegionSet *regions = GetCursorRegionSet()) {
        regions->RemoveRegion(CellRect(i), 0);
    }
    EmptyPlayer(*pageCells_[i]);
    MRebusPane *pane = pane_;
    for (FWButton *button : {animationButtons_[i].get(), soundButtons_[i].get()}) {
        button->SetState(FWButton::kHidden, true);
        if (pane != nullptr) {
            pane->EnableToolTip(button, false);
        }
    }
    pageCells_[i]->ShowItem(false);
}

void StickerPicker::UpdatePageButtons() {
    const bool shown = ItemCount() > kPageCells;
    for (FWButton *button : {nextButton_.get(), previousButton_.get()}) {
        button->SetState(shown ? FWButton::kNormal : FWButton::kHidden, true);
        if (pane_ != nullptr) {
            pane_->EnableToolTip(button, shown);
        }
    }
}

// Reads the state of the cells, so it must run after they have been filled, emptied or moved.
void StickerPicker::UpdateCellButtons() {
    for (int32_t i = 0; i < kPageCells; ++i) {
        const StickerCell &cell = *pageCells_[i];
        const bool sound = cell.HasSound();
        const bool animated = cell.IsAnimated();
        soundButtons_[i]->SetState(sound ? FWButton::kNormal : FWButton::kHidden, true);
        animationButtons_[i]->SetState(animated ? FWButton::kNormal : FWButton::kHidden, true);
        // A cell with both sound and animation shows the same tip on both buttons, because either
        // button starts the whole cell.
        SetTip(soundButtons_[i].get(), sound && animated ? kBothTip : kSoundTip, sound);
        SetTip(animationButtons_[i].get(), sound && animated ? kBothTip : kAnimationTip, animated);
    }
}

// The tip is added again whenever it is enabled, since the same button changes between its own tip
// and the shared one from sticker to sticker.
void StickerPicker::SetTip(XAnimation *animation, int32_t tip, bool enabled) {
    MRebusPane *pane = pane_;
    if (pane == nullptr) {
        return;
    }
    if (enabled) {
        pane->AddToolTip(animation, tip);
    }
    pane->EnableToolTip(animation, enabled);
}

XRect StickerPicker::CellRect(int32_t i) const {
    return XRect(StickerCell::CellHome(i), kCellSize);
}

void StickerPicker::StopCells() {
    for (auto &cell : pageCells_) {
        // Stop is called only on cells that have a next time scheduled, that is, those still
        // playing.
        if (cell->GetNextTime() != kNotScheduled) {
            cell->Stop();
        }
    }
}

XSpriteAnimation *StickerPicker::GetDropTarget() const {
    return IsOwnStickers() ? trash_.get() : nullptr;
}

// ---- Commands ----

int StickerPicker::HandleCommand(int32_t command, XCmdTarget *sender) {
    // The cell index is the distance from the first command, so 570103 starts cell 2. The sound
    // range ends at 570104, right before the animation range. A larger kPageCells would make the
    // two overlap, and this test would take the commands first.
    if (command >= kSoundCommand && command < kSoundCommand + kPageCells) {
        pageCells_[command - kSoundCommand]->Start();
        return 1;
    }
    if (command >= kAnimationCommand && command < kAnimationCommand + kPageCells) {
        pageCells_[command - kAnimationCommand]->Start();
        return 1;
    }
    const bool easelOpen = board_ != nullptr && board_->IsEaselOpen();
    switch (command) {
    case kCategoryCommand:
        // A press while the popup is open is taken but opens no second one.
        if (!popup_) {
            // Ambient sound is paused and resumed only while the easel is closed, and the popup's
            // closing command makes the same test.
            if (!easelOpen) {
                if (pane_ != nullptr) {
                    pane_->PauseAmbient();
                }
            }
            categoryButton_->SetState(5, true);
            if (CCursorRegionSet *regions = GetCursorRegionSet()) {
                // The cursor regions are switched off for as long as the popup is open, and
                // kPopupCommand switches them on again.
                regions->SetActive(0);
            }
            const XRect bounds = categoryButton_->GetBoundsRect();
            popup_ = std::make_unique<CStickerPopup>(layer_, XPoint(bounds.right, bounds.top),
                                                     kPopupList, kPopupHighlight, popupRows_,
                                                     current_, kPopupCommand, this, kPopupOrder);
        }
        return 1;
    case kNextPageCommand:
        TurnPage(kPageCells);
        return 1;
    case kPreviousPageCommand:
        TurnPage(-kPageCells);
        return 1;
    case kPopupCommand:
        // The selection is read before the popup is destroyed. A negative one means no choice was
        // made, and the category and page stay as they are.
        if (popup_ && popup_->GetSelected() >= 0) {
            SelectCategory(popup_->GetSelected());
        }
        popup_.reset();
        categoryButton_->SetState(FWButton::kNormal, true);
        if (CCursorRegionSet *regions = GetCursorRegionSet()) {
            regions->SetActive(1);
        }
        if (!easelOpen) {
            if (pane_ != nullptr) {
                pane_->ResumeAmbient();
            }
        }
        return 1;
    default:
        return XCmdTarget::HandleCommand(command, sender);
    }
}
