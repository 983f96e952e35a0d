/*
 * Runs a strip of up to six media cells, where a cell's position in cells_ is also the index of
 * its frame, buttons and sign. Cells come from a word, from a stream or are added empty, and Close
 * hides them with every place. Open shows the cells directly, or, while fadeOnOpen_ is not zero,
 * paints a picture of the strip and fades it; the end of the fade reaches Notify, which brings in
 * the real cells. Arrange makes signs, frames, buttons and tool tips agree with what the cells
 * hold, so it has to run after their content changes.
 */
#include "activities/rebus/media/MediaBlock.h"

#include "activities/rebus/easel/PaintCanvas.h"
#include "activities/rebus/media/MediaCell.h"
#include "activities/rebus/pane/MRebusPane.h"
#include "activities/rebus/problems/RebusElement.h"
#include "activities/rebus/problems/RebusWord.h"
#include "framework/core/XException.h"
#include "framework/core/XInStream.h"
#include "framework/core/XLockable.h"
#include "framework/core/XOutStream.h"
#include "framework/display/CCursorRegionSet.h"
#include "framework/display/XSpriteAnimation.h"
#include "framework/media/XPixelMap.h"
#include "framework/media/XSprite.h"
#include "game/FWSingleStateButton.h"
#include "platform/Exceptions.h"
#include "text/CTextBox.h"

#include <string>

namespace {

constexpr XPoint kAnimationButtons[MediaBlock::kPlaces] = {{129, 212}, {218, 212}, {308, 212},
                                                           {401, 212}, {490, 212}, {579, 212}};
// Each sound button stands 30 pixels to the right of the animation button of the same place.
constexpr XPoint kSoundButtons[MediaBlock::kPlaces] = {{159, 212}, {248, 212}, {338, 212},
                                                       {431, 212}, {520, 212}, {609, 212}};
// The sixth entry is only a filler: Arrange leaves no sign on the last filled cell, so no sign is
// needed after the last place.
constexpr XPoint kSigns[MediaBlock::kPlaces] = {{188, 171}, {278, 171}, {368, 171},
                                                {459, 171}, {549, 171}, {0, 0}};
// The least bytes of a media-cell record: the sign, then a player record without items or
// pictures: rest index, period, item count, picture count, sound id and the bool.
constexpr uint32_t kLeastCellBytes = 1 + 5 * 4 + 2;

// Any character other than '-' gives the plus image, so callers test for sign 0, which means no
// sign, beforehand.
int32_t SignImage(char sign) {
    return sign == '-' ? MediaBlock::kMinusImage : MediaBlock::kPlusImage;
}

// Draws the sprite, as transparent, into the map; a sprite that is not there draws nothing.
void DrawSprite(int32_t id, const XPoint &at, XPixelMap &map) {
    try {
        XSprite sprite(id);
        const XRect clip = map.GetBounds();
        sprite.Draw(at.x, at.y, map, 1, 0, XFixed(1), &clip);
    } catch (const CResourceException &) {
    }
}

// A missing sprite gives a default size instead of an exception, so the layout and the hints that
// measure sprites can go on.
XSize SpriteSize(int32_t id) {
    try {
        XSprite sprite(id);
        sprite.Preload();
        return sprite.GetSize();
    } catch (const CResourceException &) {
        return XSize();
    }
}

// The picture scaled into the rectangle of the map, clipped to the map. Its 0 pixels (the
// easel's white and blank paper) let what lies under show, as the player draws on the screen.
void CopyInto(XPixelMap &picture, XPixelMap &map, const XRect &rect) {
    XLocker lock(picture);
    XLocker mapLock(map);
    const XRect clip = map.GetBounds();
    picture.CopyBits(picture.GetBounds(), map, rect, &clip, 1);
}

// Centres the sprite over the rectangle: for a rectangle 80 wide at 100, a sprite 30 wide starts
// at 100 + 25 = 125. A larger sprite sticks out on both sides.
std::unique_ptr<XSpriteAnimation> MakeHint(int32_t sprite, const XRect &over,
                                           XAnimationLayer *layer) {
    auto hint = std::make_unique<XSpriteAnimation>(layer);
    const XSize size = SpriteSize(sprite);
    hint->SetSpriteIDAndMoveTo(sprite, XPoint(over.left + (over.Width() - size.width) / 2,
                                              over.top + (over.Height() - size.height) / 2));
    return hint;
}

} // namespace

XPoint MediaBlock::CellPlace(int32_t i) {
    return MediaCell::PlaceHome(i);
}

XPoint MediaBlock::AnimationButtonPlace(int32_t i) {
    return kAnimationButtons[i];
}

XPoint MediaBlock::SoundButtonPlace(int32_t i) {
    return kSoundButtons[i];
}

XPoint MediaBlock::SignPlace(int32_t i) {
    return kSigns[i];
}

// Starts as a 1 x 1 picture parked at the rest position and grows only for a fade. The frames and
// buttons of all six places are made once, hidden, and later calls only show or hide them. Each
// button's command is a base plus its place, which HandleCommand subtracts again.
MediaBlock::MediaBlock(XAnimationLayer *layer, bool editMode, MRebusPane *pane)
    : TPixMapFaderAnim(new XPixelMap(XSize(1, 1)), true, layer), editMode_(editMode ? 1 : 0),
      cellLayer_(layer), pane_(pane) {
    XPixMapAnimation::MoveTo(kFaderRest);
    CCursorRegionSet *regions = GetCursorRegionSet();
    for (int32_t i = 0; i < kPlaces; ++i) {
        auto frame = std::make_unique<XSpriteAnimation>(layer);
        frame->SetVisible(false);
        frame->SetSpriteIDAndMoveTo(kFrameSprite, CellPlace(i));
        frame->SetOrder(kFrameOrder);
        if (regions != nullptr) {
            // The region is added and switched off at once; SetFrameRegion and SetCellsActive
            // switch it on later, finding it by the frame's rectangle.
            regions->AddRegion(kFrameCursor, frame->GetBoundsRect(), 0, 0);
            regions->EnableRegion(frame->GetBoundsRect(), 0, 0);
        }
        frames_[i] = std::move(frame);

        FWButtonImages images;
        images.normal = kAnimationImage;
        animationButtons_[i] = std::make_unique<FWSingleStateButton>(
            kAnimationCommand + i, this, layer, kAnimationButtons[i], images, nullptr);
        images.normal = kSoundImage;
        soundButtons_[i] = std::make_unique<FWSingleStateButton>(kSoundCommand + i, this, layer,
                                                                 kSoundButtons[i], images, nullptr);
        images.normal = kPlusImage;
        signButtons_[i] = std::make_unique<FWSingleStateButton>(kSignCommand + i, this, layer,
                                                                kSigns[i], images, nullptr);
        for (auto *button :
             {animationButtons_[i].get(), soundButtons_[i].get(), signButtons_[i].get()}) {
            button->SetState(FWButton::kHidden, false);
        }
        if (pane != nullptr) {
            pane->AddToolTip(animationButtons_[i].get(), kAnimationTip);
            // A hidden button must not show a tip, so the tips start disabled and Arrange enables
            // them with their buttons.
            pane->EnableToolTip(animationButtons_[i].get(), false);
            pane->AddToolTip(soundButtons_[i].get(), kSoundTip);
            pane->EnableToolTip(soundButtons_[i].get(), false);
        }
    }
}

MediaBlock::~MediaBlock() {
    fadeOnOpen_ = 0;
    // The cells hold a pointer to this block, so they go first, while the frames and buttons still
    // exist.
    cells_.clear();
    MRebusPane *pane = pane_;
    CCursorRegionSet *regions = GetCursorRegionSet();
    for (int32_t i = 0; i < kPlaces; ++i) {
        if (regions != nullptr) {
            // The region is known by the frame's rectangle, so it has to be removed before the
            // frame is deleted. The same order holds below for the tool tips and their buttons.
            regions->RemoveRegion(frames_[i]->GetBoundsRect(), 0);
        }
        frames_[i].reset();
        if (pane != nullptr) {
            pane->RemoveToolTip(animationButtons_[i].get());
            pane->RemoveToolTip(soundButtons_[i].get());
        }
        animationButtons_[i].reset();
        soundButtons_[i].reset();
        signButtons_[i].reset();
        signHints_[i].reset();
        cellHints_[i].reset();
    }
}

// Writes the cell count and then one record per cell, the order in which ReadFrom takes them back.
void MediaBlock::WriteTo(XOutStream &stream) {
    stream.WriteLong(GetCellCount());
    for (auto &cell : cells_) {
        cell->WriteTo(stream);
    }
}

void MediaBlock::ReadFrom(XInStream &stream) {
    fadeOnOpen_ = 0;
    const int32_t count = stream.ReadLong();
    // The product is formed in 64 bits so that it cannot wrap. With the least record of 23 bytes,
    // a count of 100,000,000 asks for 2,300,000,000 bytes, which is above INT32_MAX and is
    // refused.
    const uint64_t bytes = static_cast<uint64_t>(count < 0 ? 0 : count) * kLeastCellBytes;
    if (count < 0 || bytes > static_cast<uint64_t>(INT32_MAX)) {
        throw XDomainException("A picture strip's cell count of " + std::to_string(count) +
                               " is out of range.");
    }
    // Asks for the least size of all records before any cell is built, so a count far beyond the
    // stream's data does not get as far as the loop.
    stream.RequireAvailable(static_cast<uint32_t>(bytes));
    // Read whole before the strip changes: a damaged record leaves the cells the block has.
    std::vector<std::unique_ptr<MediaCell>> cells;
    for (int32_t i = 0; i < count; ++i) {
        if (i < kPlaces) {
            auto cell = std::make_unique<MediaCell>(cellLayer_, this, i, editMode_ != 0, pane_);
            cell->SetVisible(false);
            cell->ReadFrom(stream);
            cells.push_back(std::move(cell));
        } else {
            // The strip has six places: the rest are read past.
            stream.ReadChar();
            // A throwaway player takes the rest of the record after the sign, so the stream ends
            // up just past the strip even when it holds more than six cells.
            MediaPlayer(nullptr, 0, 0, false, nullptr).ReadFrom(stream);
        }
    }
    cells_ = std::move(cells);
}

// Appends one number per cell, 1 for a cell whose caption box exists and 0 otherwise. RestoreState
// relies on the same cells being there in the same order.
void MediaBlock::SaveState(std::vector<int32_t> &list) const {
    for (const auto &cell : cells_) {
        list.push_back(cell->GetCaptionBox() != nullptr ? 1 : 0);
    }
}

// Takes its numbers from the front of the list and erases them, so the next reader finds its own
// first. With three cells, {1, 0, 1, 7} gives captions to cells 0 and 2 and leaves {7}. A list
// that is too short leaves the remaining cells as they are.
void MediaBlock::RestoreState(std::vector<int32_t> &list) {
    fadeOnOpen_ = 0;
    size_t used = 0;
    for (size_t i = 0; i < cells_.size() && used < list.size(); ++i, ++used) {
        if (list[used] == 1) {
            cells_[i]->ShowCaption();
            cells_[i]->Hide();
        }
    }
    list.erase(list.begin(), list.begin() + static_cast<ptrdiff_t>(used));
}

// Replaces the cells with those of the word and leaves the strip closed, so the new cells appear
// only with the next Open.
void MediaBlock::SetFromWord(const RebusWord &word) {
    fadeOnOpen_ = 0;
    cells_.clear();
    for (int32_t i = 0; i < word.GetElementCount(); ++i) {
        AddElementCell(*word.GetElement(i));
    }
    Close();
}

// An element without media takes no place: if the second of three elements has none, the first and
// third become cells 0 and 1. The count before the push is the new cell's index. Elements beyond
// the sixth cell are dropped.
void MediaBlock::AddElementCell(RebusElement &element) {
    if (GetCellCount() >= kPlaces || !element.HasMedia()) {
        return;
    }
    auto cell =
        std::make_unique<MediaCell>(cellLayer_, this, GetCellCount(), editMode_ != 0, pane_);
    cell->SetElementMedia(element);
    cell->SetSign(element.GetSign());
    cell->SetCaption(element.GetCaption());
    cell->ShowItem(false);
    cells_.push_back(std::move(cell));
}

// Fills the strip up to six cells: AddEmptyCell refuses once it is full, so a strip that has two
// gets four more.
void MediaBlock::AddEmptyCells() {
    for (int32_t i = 0; i < kPlaces; ++i) {
        AddEmptyCell();
    }
}

void MediaBlock::AddEmptyCell() {
    if (GetCellCount() < kPlaces) {
        cells_.push_back(
            std::make_unique<MediaCell>(cellLayer_, this, GetCellCount(), editMode_ != 0, pane_));
    }
}

void MediaBlock::Open() {
    // A strip that is already open returns before the ambient is paused a second time.
    if (IsVisible()) {
        return;
    }
    if (pane_ != nullptr) {
        pane_->PauseAmbient();
    }
    SetVisible(true);
    if (fadeOnOpen_ == 0) {
        for (auto &cell : cells_) {
            cell->Show();
        }
        return;
    }
    // Invalidated here at the old place and size, and again below once the picture has been
    // enlarged and moved.
    Invalidate(false);
    XPixelMap *shown = GetPixelMap();
    shown->Resize(kFadeSize);
    PaintCanvas(shown).Clear(0);
    auto picture = std::make_unique<XPixelMap>(kFadeSize);
    // The temporary canvas unlocks the map at the end of the statement, before PaintFadePicture
    // draws into it.
    PaintCanvas(picture.get()).Clear(0);
    PaintFadePicture(*picture);
    XPixMapAnimation::MoveTo(kFadeOrigin);
    SetSource(picture.release(), true);
    SetLevel(XFixed(1));
    Invalidate(true);
    // The cells are not shown here; Notify does that when the fade stops.
    FadeTo(XFixed(0), kFadeMs);
}

// Paints what the opened strip will show, in picture coordinates: each screen position less
// kFadeOrigin. The order matters, as the later parts lie over the earlier ones: caption, frame,
// rest picture, sign, then the buttons.
void MediaBlock::PaintFadePicture(XPixelMap &picture) {
    for (int32_t i = 0; i < GetCellCount() && i < kPlaces; ++i) {
        MediaCell &cell = *cells_[static_cast<size_t>(i)];
        if (!cell.HasItems()) {
            continue;
        }
        const XPoint place = CellPlace(i) - kFadeOrigin;
        if (CTextBox *box = cell.GetCaptionBox()) {
            XLocker lock(box->GetSprite());
            if (XPixelMap *caption = box->GetSprite().GetPixelMap()) {
                XLocker captionLock(*caption);
                const XRect clip = picture.GetBounds();
                // The caption keeps its cell's horizontal home but starts at the top row of the
                // picture.
                caption->CopyRect(caption->GetSize(), picture,
                                  XPoint(cell.GetHome().x - kFadeOrigin.x, 0), &clip, 1);
            }
        }
        DrawSprite(kFrameSprite, place, picture);
        if (std::unique_ptr<XPixelMap> rest = cell.GetRestPicture()) {
            CopyInto(*rest, picture, XRect(place, rest->GetSize()));
        }
        if (cell.GetSign() != 0) {
            DrawSprite(SignImage(cell.GetSign()), kSigns[i] - kFadeOrigin, picture);
        }
        if (cell.HasSound()) {
            DrawSprite(kSoundImage, kSoundButtons[i] - kFadeOrigin, picture);
        }
        if (cell.IsAnimated()) {
            DrawSprite(kAnimationImage, kAnimationButtons[i] - kFadeOrigin, picture);
        }
    }
}

// When the fade stops, the fader shrinks back to its parked state before the real cells replace
// the painted ones. Other codes get only the base class's handling.
void MediaBlock::Notify(int32_t code) {
    TPixMapFaderAnim::Notify(code);
    if (code != kAnimStopped) {
        return;
    }
    Invalidate(false);
    // Open gave both the source and the shown map the size of the fade, so both are brought back
    // to 1 x 1.
    SetSource(new XPixelMap(XSize(1, 1)), true);
    GetPixelMap()->Resize(XSize(1, 1));
    XPixMapAnimation::MoveTo(kFaderRest);
    ShowCells();
}

void MediaBlock::ShowCells() {
    // A strip closed in the meantime keeps its cells hidden, but the ambient that Open paused is
    // resumed in either case.
    if (IsVisible()) {
        for (auto &cell : cells_) {
            cell->Show();
        }
        Arrange();
    }
    if (pane_ != nullptr) {
        pane_->ResumeAmbient();
    }
}

void MediaBlock::Close() {
    // Hidden before the fade is stopped, because ShowCells, which follows a stop through Notify,
    // shows the cells of a visible strip.
    SetVisible(false);
    if (GetNextTime() != kNotScheduled) {
        Stop();
    }
    for (auto &cell : cells_) {
        cell->Hide();
    }
    // Every place, not only those with cells: a strip made again with fewer cells leaves none
    // of the old frames or buttons behind.
    for (int32_t i = 0; i < kPlaces; ++i) {
        HidePlace(i);
    }
}

void MediaBlock::HidePlace(int32_t i) {
    frames_[i]->SetVisible(false);
    HideButton(*animationButtons_[i]);
    HideButton(*soundButtons_[i]);
    // Sign buttons were given no tool tip, so setting the state is enough.
    signButtons_[i]->SetState(FWButton::kHidden, false);
    SetFrameRegion(i, false);
}

void MediaBlock::HideButton(FWSingleStateButton &button) {
    button.SetState(FWButton::kHidden, false);
    if (pane_ != nullptr) {
        pane_->EnableToolTip(&button, false);
    }
}

// Only a hidden button is set to normal; one in another state keeps it when Arrange runs again.
// Unlike HideButton this leaves the tool tip alone, which Arrange sets itself.
void MediaBlock::ShowButton(FWSingleStateButton &button, bool shown) {
    if (shown) {
        if (button.GetState() == FWButton::kHidden) {
            button.SetState(FWButton::kNormal, false);
        }
    } else {
        button.SetState(FWButton::kHidden, false);
    }
}

// The frame's rectangle serves as the key of the region, so a frame that changed its bounds would
// leave its old region behind.
void MediaBlock::SetFrameRegion(int32_t i, bool enabled) {
    CCursorRegionSet *regions = GetCursorRegionSet();
    if (regions == nullptr) {
        return;
    }
    const XRect rect = frames_[i]->GetBoundsRect();
    if (enabled) {
        regions->AddRegion(kFrameCursor, rect, 0, 0);
    }
    regions->EnableRegion(rect, enabled ? 1 : 0, 0);
}

// Walks from the last cell to the first so that each cell knows whether a filled one follows. Only
// then does it carry a sign, '+' unless it already has one. With places 0 and 2 filled and 1 and 3
// empty, cell 2 gets none, cell 1 gets none and cell 0 gets '+'.
void MediaBlock::Arrange() {
    MRebusPane *pane = pane_;
    bool nothingFilledAfter = true;
    for (int32_t i = GetCellCount() - 1; i >= 0; --i) {
        MediaCell &cell = *cells_[static_cast<size_t>(i)];
        cell.SetIndex(i);
        const bool filled = cell.HasItems();
        if (!filled || nothingFilledAfter) {
            cell.SetSign(0);
        } else if (cell.GetSign() == 0) {
            cell.SetSign('+');
        }
        FWSingleStateButton &sign = *signButtons_[i];
        if (cell.GetSign() != 0) {
            ShowButton(sign, true);
            sign.SetSpriteID(SignImage(cell.GetSign()));
        } else {
            ShowButton(sign, false);
        }
        frames_[i]->SetVisible(filled);
        // The frame's cursor is offered only in edit mode, although the frame itself shows in both
        // modes.
        SetFrameRegion(i, filled && editMode_ != 0);

        const bool sound = cell.HasSound();
        const bool animated = cell.IsAnimated();
        ShowButton(*soundButtons_[i], sound);
        ShowButton(*animationButtons_[i], animated);
        if (pane != nullptr) {
            if (sound) {
                // Either button starts the whole cell, so a cell with both sound and animation has
                // the same tip on both.
                pane->AddToolTip(soundButtons_[i].get(), animated ? kBothTip : kSoundTip);
            }
            if (animated) {
                pane->AddToolTip(animationButtons_[i].get(), sound ? kBothTip : kAnimationTip);
            }
            pane->EnableToolTip(soundButtons_[i].get(), sound);
            pane->EnableToolTip(animationButtons_[i].get(), animated);
        }
        if (filled) {
            nothingFilledAfter = false;
        }
    }
}

void MediaBlock::StopAll() {
    if (GetNextTime() != kNotScheduled) {
        Stop();
    }
    for (auto &cell : cells_) {
        if (cell->GetNextTime() != kNotScheduled) {
            cell->Stop();
        }
    }
}

bool MediaBlock::HasItems() const {
    for (const auto &cell : cells_) {
        if (cell->HasItems()) {
            return true;
        }
    }
    return false;
}

// Reveals at most one more caption per call, from left to right, and returns 1 if it did. Cells
// whose ShowCaption returns 0 are passed over; 0 means that no cell had one left to show.
int32_t MediaBlock::ShowNextCaption() {
    for (auto &cell : cells_) {
        if (cell->GetCaptionBox() == nullptr && cell->ShowCaption() != 0) {
            return 1;
        }
    }
    return 0;
}

// The cells stand in index order, so the frames of the first and last span those between them. An
// empty strip has no first or last cell and gives an empty rectangle.
XRect MediaBlock::GetDropRect() const {
    if (cells_.empty()) {
        return XRect();
    }
    return cells_.front()->GetFrameRect().Union(cells_.back()->GetFrameRect());
}

// Takes a dropped player, which may be a cell of this strip or one from elsewhere. Touching the
// strip is not enough: the player's centre must lie in a cell's frame, so a drop between two
// frames changes nothing.
void MediaBlock::AddMedia(MediaPlayer *player) {
    if (cells_.empty() || !player->GetBoundsRect().Intersects(GetDropRect())) {
        return;
    }
    MediaCell *own = nullptr;
    for (auto &cell : cells_) {
        if (cell.get() == player) {
            own = cell.get();
        }
    }
    const XRect bounds = player->GetBoundsRect();
    const XPoint centre(bounds.left + bounds.Width() / 2, bounds.top + bounds.Height() / 2);
    MediaCell *target = nullptr;
    for (auto &cell : cells_) {
        if (cell->GetFrameRect().Contains(centre)) {
            target = cell.get();
            break;
        }
    }
    if (target == nullptr) {
        return;
    }
    // A cell's spilled pictures and sound come back before they are copied: the cell they
    // leave is emptied, cache file and all.
    if (auto *cell = dynamic_cast<MediaCell *>(player)) {
        cell->LoadFromCache();
    }
    // Within the strip a drop is a move: the source cell is cleared, but only after the copy
    // succeeded. A player from elsewhere is not cleared here.
    if (target->CopyFrom(*player, true) && own != nullptr) {
        own->Clear();
    } else {
        Arrange();
    }
}

// The short layout gives each of the six places a fixed column, so an empty cell leaves a hole.
// The full layout closes the holes and centres the filled cells as one row with their frames and
// signs.
void MediaBlock::DrawInto(XPixelMap &map, const XRect &rect, bool fullLayout) {
    if (!fullLayout) {
        const int32_t column = rect.Width() / kPlaces;
        for (int32_t i = 0; i < GetCellCount() && i < kPlaces; ++i) {
            MediaCell &cell = *cells_[static_cast<size_t>(i)];
            if (!cell.HasItems()) {
                continue;
            }
            if (std::unique_ptr<XPixelMap> rest = cell.GetRestPicture()) {
                // One pixel is left free between columns: in a rectangle 300 wide at 0 a column is
                // 50, and cell 2 reaches from 100 to 149.
                CopyInto(*rest, map,
                         XRect(rect.left + i * column, rect.top, rect.left + (i + 1) * column - 1,
                               rect.bottom));
            }
        }
        return;
    }
    const XSize plus = SpriteSize(kPlusImage);
    // A sign starts 5 pixels after its cell, so the 10 leaves 5 on either side of it; a plus 20
    // wide makes a gap of 30.
    const int32_t gap = plus.width + 10;
    int32_t filled = 0;
    for (const auto &cell : cells_) {
        filled += cell->HasItems() ? 1 : 0;
    }
    if (filled == 0) {
        return;
    }
    const int32_t width = filled * MediaPlayer::kCellWidth + (filled - 1) * gap;
    // A row wider than the rectangle starts to its left, and what is drawn is clipped to the map,
    // not to the rectangle.
    int32_t x = rect.left + (rect.Width() - width) / 2;
    for (auto &cell : cells_) {
        if (!cell->HasItems()) {
            continue;
        }
        const XPoint at(x, rect.top);
        DrawSprite(kFrameSprite, at, map);
        if (std::unique_ptr<XPixelMap> rest = cell->GetRestPicture()) {
            CopyInto(*rest, map,
                     XRect(at, XSize(MediaPlayer::kCellWidth, MediaPlayer::kCellHeight)));
        }
        if (cell->GetSign() != 0) {
            const int32_t image = SignImage(cell->GetSign());
            DrawSprite(image,
                       at + XPoint(MediaPlayer::kCellWidth + 5,
                                   MediaPlayer::kCellHeight / 2 - SpriteSize(image).height / 2),
                       map);
        }
        x += MediaPlayer::kCellWidth + gap;
    }
}

// Puts a hint over each sign that is showing at this moment. Hints do not follow later changes by
// Arrange, so they have to be removed and shown again after one.
void MediaBlock::ShowSignHints() {
    for (int32_t i = 0; i < kPlaces; ++i) {
        FWSingleStateButton &sign = *signButtons_[i];
        if (sign.IsVisible() && sign.GetState() != FWButton::kHidden) {
            signHints_[i] = MakeHint(kSignHintSprite, sign.GetBoundsRect(), cellLayer_);
        }
    }
}

void MediaBlock::RemoveSignHints() {
    for (auto &hint : signHints_) {
        hint.reset();
    }
}

void MediaBlock::ShowCellHints() {
    for (int32_t i = 0; i < kPlaces; ++i) {
        // Arrange shows frames for filled cells only, so empty places get no hint.
        if (frames_[i]->IsVisible()) {
            cellHints_[i] = MakeHint(kCellHintSprite, frames_[i]->GetBoundsRect(), cellLayer_);
        }
    }
}

void MediaBlock::RemoveCellHints() {
    for (auto &hint : cellHints_) {
        hint.reset();
    }
}

// Recovers the place from the command by subtracting the base of its range. A command in one of
// the three ranges counts as handled even when the place has no cell.
int MediaBlock::HandleCommand(int32_t command, XCmdTarget *sender) {
    if (command >= kAnimationCommand && command < kAnimationCommand + kPlaces) {
        if (MediaCell *cell = GetCell(command - kAnimationCommand)) {
            cell->Start();
        }
        return 1;
    }
    if (command >= kSoundCommand && command < kSoundCommand + kPlaces) {
        if (MediaCell *cell = GetCell(command - kSoundCommand)) {
            cell->Start();
        }
        return 1;
    }
    if (command >= kSignCommand && command < kSignCommand + kPlaces) {
        const int32_t i = command - kSignCommand;
        MediaCell *cell = GetCell(i);
        // Signs can be switched only in edit mode, and only where Arrange has put one; a cell
        // without a sign stays without.
        if (editMode_ != 0 && cell != nullptr && cell->GetSign() != 0) {
            cell->SetSign(cell->GetSign() == '+' ? '-' : '+');
            signButtons_[i]->SetSpriteID(SignImage(cell->GetSign()));
        }
        return 1;
    }
    return XCmdTarget::HandleCommand(command, sender);
}

void MediaBlock::SetActive(bool active) {
    TPixMapFaderAnim::SetActive(active);
    SetCellsActive(active);
}

void MediaBlock::SetCellsActive(bool active) {
    for (int32_t i = 0; i < GetCellCount(); ++i) {
        MediaCell &cell = *cells_[static_cast<size_t>(i)];
        cell.SetActive(active);
        if (i < kPlaces) {
            if (CCursorRegionSet *regions = GetCursorRegionSet()) {
                // Outside edit mode the cursor region is on only for cells with content; an
                // inactive strip switches all of its cells' regions off.
                regions->EnableRegion(frames_[i]->GetBoundsRect(),
                                      active && (editMode_ != 0 || cell.HasContent()) ? 1 : 0, 0);
            }
        }
    }
}

// Gives null for a place without a cell, which HandleCommand needs because all six places have
// buttons while there may be fewer cells.
MediaCell *MediaBlock::GetCell(int32_t i) const {
    return i >= 0 && i < GetCellCount() ? cells_[static_cast<size_t>(i)].get() : nullptr;
}
