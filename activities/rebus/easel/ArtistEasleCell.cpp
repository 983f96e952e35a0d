/*
 * Keeps the easel's four pictures and the enlarged view of the current one, plays them with their
 * sound, and gives one step of undo. A press on the view takes a snapshot and starts a tracker for
 * the tool, while fill and text are carried out here. A reported change comes through
 * kPictureChangedCommand, which marks the picture as painted and refreshes play and done. The
 * thumbnails point at the same pictures without owning them, so they are detached before a load or
 * an undo replaces the pictures.
 */
#include "activities/rebus/easel/ArtistEasleCell.h"

#include "activities/rebus/easel/BrushTracker.h"
#include "activities/rebus/easel/DragTracker.h"
#include "activities/rebus/easel/DrawingTextBox.h"
#include "activities/rebus/easel/EasleSnapshot.h"
#include "activities/rebus/easel/LineTracker.h"
#include "activities/rebus/easel/MArtistEasle.h"
#include "activities/rebus/easel/OvalTracker.h"
#include "activities/rebus/easel/PaintCanvas.h"
#include "activities/rebus/easel/PencilTracker.h"
#include "activities/rebus/easel/RectTracker.h"
#include "activities/rebus/pane/MRebusPane.h"
#include "framework/core/XEvent.h"
#include "framework/core/XException.h"
#include "framework/core/XLockable.h"
#include "framework/core/XPostedCmd.h"
#include "framework/display/CCursorRegionSet.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/display/XPixMapAnimation.h"
#include "framework/display/XSpriteAnimation.h"
#include "framework/media/XPixelMap.h"
#include "framework/sound/XMemorySound.h"
#include "framework/sound/XSoundChannel.h"
#include "game/FWButton.h"
#include "text/CTextFont.h"
#include "text/CTextLayerPane.h"
#include "text/CTextSelection.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int32_t kSoundPoll = 100;
constexpr int32_t kClosingPause = 300;
constexpr int32_t kTextMargin = 2;

// Tools of the easel.
enum Tool : int16_t {
    // The values must match the tool numbers in the easel's kTools, because HandleMouseDown
    // switches on what GetTool returns; 6 has no tool.
    kPencil = 1,
    kRectangle = 2,
    kOval = 3,
    kFill = 4,
    kBrush = 5,
    kEraser = 7,
    kText = 8,
    kLine = 9,
    kDrag = 10,
};

std::unique_ptr<XPixelMap> BlankPicture() {
    auto map =
        std::make_unique<XPixelMap>(XSize(MediaPlayer::kCellWidth, MediaPlayer::kCellHeight));
    PaintCanvas(map.get()).Clear(0);
    return map;
}

bool IsBlank(XPixelMap *picture) {
    return picture == nullptr || PaintCanvas(picture).IsBlank();
}

} // namespace

// Each slot starts with a blank picture under the id kPlaceholderId plus its index. That id means
// the picture exists only as pixels here; a sticker's picture keeps its own id until it is painted
// on.
ArtistEasleCell::ArtistEasleCell(XAnimationLayer *layer, MArtistEasle *easel, MRebusPane *rebusPane)
    : MediaPlayer(layer, kHome.x, kHome.y, false, rebusPane), XCmdTarget(nullptr), easel_(easel) {
    SetOrder(kOrder);
    for (int32_t i = 0; i < kPictureCount; ++i) {
        SetItemAt(i, kPlaceholderId + i, BlankPicture().release(), true);
        auto thumbnail = std::make_unique<XPixMapAnimation>(GetPicture(i), false, layer);
        thumbnail->MoveTo(ThumbnailAt(i));
        thumbnail->SetOrder(kOrder);
        thumbnails_[static_cast<size_t>(i)] = std::move(thumbnail);
    }
    FWButtonImages images;
    images.normal = kPlayCommand;
    images.pressed = 500144;
    images.dimmed = 500344;
    playButton_ = std::make_unique<FWButton>(kPlayCommand, GetTarget(), layer, XPoint(438, 267),
                                             images, nullptr);
    playButton_->SetOrder(kOrder);
    playButton_->SetState(FWButton::kDimmed, false);
    if (MRebusPane *pane = GetPane()) {
        pane->AddToolTip(playButton_.get(), kPlayTip);
        pane->EnableToolTip(playButton_.get(), false);
    }
    marker_ = std::make_unique<XSpriteAnimation>(layer);
    marker_->SetSpriteIDAndMoveTo(kMarkerSprite, MarkerAt(0));
    marker_->SetOrder(kMarkerOrder);
    ShowItem(true);
    UpdatePlayButton();
}

// The pictures are held by the base class, which goes after this body, so the thumbnails are freed
// first. Their cursor regions go before that, while the bounds can still be read.
ArtistEasleCell::~ArtistEasleCell() {
    if (CCursorRegionSet *regions = GetCursorRegionSet()) {
        for (const auto &thumbnail : thumbnails_) {
            regions->RemoveRegion(thumbnail->GetBoundsRect(), 0);
        }
    }
    for (auto &thumbnail : thumbnails_) {
        thumbnail.reset();
    }
    if (MRebusPane *pane = GetPane()) {
        pane->RemoveToolTip(playButton_.get());
    }
    playButton_.reset();
    marker_.reset();
    textBox_.reset();
    undo_.reset();
    copy_.reset();
}

XPixelMap &ArtistEasleCell::Picture(int32_t index) {
    return *GetPicture(index);
}

// ---- Showing and playing ----

void ArtistEasleCell::ShowItem(bool force) {
    // The view is redrawn only when the id shown differs from the current picture's, so callers
    // that changed pixels under the same id must pass force. The thumbnail test lets a call pass
    // before the thumbnails are made.
    if (HasItems() && thumbnails_[0]) {
        const int32_t current = Current();
        XPixelMap *picture = GetPicture(current);
        if (picture != nullptr && (force || GetShownId() != GetItem(current))) {
            Invalidate(false);
            PaintCanvas(GetPixelMap()).ZoomUpFrom(*picture, kZoom);
            SetShownId(GetItem(current));
            Invalidate(true);
        }
        XPixMapAnimation::MoveTo(GetHome());
    }
    if (marker_) {
        marker_->MoveTo(MarkerAt(std::clamp(Current(), 0, kPictureCount - 1)));
    }
}

void ArtistEasleCell::Step() {
    // The base class plays the pictures up to lastPicture_. With lastPicture_ at 1, index 2 ends
    // the run: the sound is polled until it stops, then the view zooms back to the rest index
    // instead of going on through blank slots.
    if (GetZoomRect() != nullptr || Current() <= lastPicture_) {
        MediaPlayer::Step();
        return;
    }
    if (GetSoundChannel() != nullptr && GetSoundChannel()->IsChannelPlaying()) {
        ScheduleIn(kSoundPoll);
    } else if (lastPicture_ > 0) {
        StartZoom(false);
        SetCurrentIndex(GetRestIndex());
        ScheduleIn(kClosingPause);
    } else {
        // A single picture with its sound: the run is over once the sound is.
        Stop();
    }
}

bool ArtistEasleCell::HitTest(const XPoint &point) {
    if (MediaPlayer::HitTest(point)) {
        return true;
    }
    return std::any_of(thumbnails_.begin(), thumbnails_.end(), [&point](const auto &thumbnail) {
        return thumbnail && thumbnail->GetBoundsRect().Contains(point);
    });
}

// A press on a thumbnail just switches pictures, with no snapshot. A press on the view takes the
// snapshot before the tool touches the picture. The trackers are given the command target and are
// neither kept nor deleted here.
bool ArtistEasleCell::HandleMouseDown(const XEvent &event) {
    const XPoint where = event.GetWhere();
    for (int32_t i = 0; i < kPictureCount; ++i) {
        if (thumbnails_[static_cast<size_t>(i)]->GetBoundsRect().Contains(where)) {
            SetCurrentIndex(i);
            ShowItem(false);
            return true;
        }
    }
    const XRect bounds = GetBoundsRect();
    if (!bounds.Contains(where)) {
        return false;
    }
    TakeSnapshot();
    const uint8_t colour = easel_->GetColor();
    const int16_t width = easel_->GetBrushSize();
    XPixMapAnimation *picture = thumbnails_[static_cast<size_t>(Current())].get();
    XCmdTarget *target = GetTarget();
    switch (easel_->GetTool()) {
    case kPencil:
        new PencilTracker(this, kZoom, picture, 1, colour, width, 0, target);
        break;
    case kRectangle:
        new RectTracker(this, kZoom, picture, 1, colour, width, 0, target);
        break;
    case kOval:
        new OvalTracker(this, kZoom, picture, 1, colour, width, 0, target);
        break;
    case kFill: {
        // Screen offsets become picture pixels by whole division: offsets 0 to kZoom - 1 from the
        // left edge are column 0. The fill works on the small picture, and the view is then
        // redrawn from it.
        const XPoint p((where.x - bounds.left) / kZoom, (where.y - bounds.top) / kZoom);
        PaintCanvas(picture->GetPixelMap()).FloodFill(p.x, p.y, colour);
        PaintCanvas(GetPixelMap()).ZoomUpFrom(*picture->GetPixelMap(), kZoom);
        Invalidate(true);
        picture->Invalidate(true);
        HandleCommand(kPictureChangedCommand, target);
        break;
    }
    case kBrush:
        new BrushTracker(this, kZoom, picture, 1, easel_->GetBrush(), 0, target);
        break;
    case kEraser:
        // The eraser is a pencil with colour 0 and twice the brush size, so 6 wide for size 3.
        new PencilTracker(this, kZoom, picture, 1, 0, easel_->GetEraserWidth(), 0, target);
        break;
    case kText:
        // The command carries no position, so the point is kept here until BeginText is called
        // with it.
        textPoint_ = where;
        PostCommand(target, kBeginTextCommand);
        break;
    case kLine:
        new LineTracker(this, kZoom, picture, 1, colour, width, 0, target);
        break;
    case kDrag:
        new DragTracker(this, kZoom, picture, 1, 0, target);
        break;
    default:
        break;
    }
    return true;
}

void ArtistEasleCell::DragFinished(bool, bool) {}

void ArtistEasleCell::ClickAction(const XEvent &) {}

int ArtistEasleCell::HandleCommand(int32_t command, XCmdTarget *sender) {
    switch (command) {
    case kPlayCommand:
        Start();
        return 1;
    case kBeginTextCommand:
        BeginText(textPoint_);
        return 1;
    case kEndTextCommand:
        EndText();
        return 1;
    case kPictureChangedCommand:
        // The pixels no longer match a sticker picture the id may have named, so the slot takes
        // its placeholder id and BuildPlayer will hand over pixels. Setting the shown id too
        // spares ShowItem a needless redraw.
        Items()[static_cast<size_t>(Current())] = kPlaceholderId + Current();
        SetShownId(GetItem(Current()));
        UpdateLastPicture(Current());
        UpdatePlayButton();
        UpdateDoneButton();
        return 1;
    default:
        return XCmdTarget::HandleCommand(command, sender);
    }
}

// ---- Buttons ----

void ArtistEasleCell::UpdateLastPicture(int32_t from) {
    // A change below the last used picture cannot move it. Otherwise the search runs down from the
    // changed one: erasing picture 3 when 1 is the next painted gives 1. The result is 0 both for
    // picture 0 alone and for none, so UpdateDoneButton also looks at picture 0.
    if (from < lastPicture_) {
        return;
    }
    lastPicture_ = 0;
    for (int32_t k = std::min(from, GetItemCount() - 1); k >= 0; --k) {
        if (!IsBlank(GetPicture(k))) {
            lastPicture_ = k;
            return;
        }
    }
}

void ArtistEasleCell::UpdatePlayButton() {
    // Picture 0 alone does not make the cell playable; it takes a sound or something in a later
    // slot.
    const bool playable = GetSoundId() != 0 || lastPicture_ > 0;
    playButton_->SetState(playable ? FWButton::kNormal : FWButton::kDimmed, true);
    if (MRebusPane *pane = GetPane()) {
        pane->EnableToolTip(playButton_.get(), playable);
    }
}

void ArtistEasleCell::UpdateDoneButton() {
    if (GetSoundId() != 0 || lastPicture_ > 0 || !IsBlank(GetPicture(0))) {
        easel_->EnableDone();
    } else {
        easel_->DisableDone();
    }
}

// ---- Undo ----

std::unique_ptr<EasleSnapshot> ArtistEasleCell::MakeSnapshot() {
    return std::make_unique<EasleSnapshot>(Current(), lastPicture_, GetSoundId(),
                                           GetRecordedSound(), GetItems(), GetPictures());
}

// Replaces the one snapshot kept, so undo goes back a single step and a redo still waiting is
// lost.
void ArtistEasleCell::TakeSnapshot() {
    easel_->ShowUndo();
    undo_ = MakeSnapshot();
}

// TakePictures hands the pictures out of the snapshot, so a snapshot serves for one restore. The
// thumbnails let go before the assignment drops the old pictures. Ids and pictures are read by the
// same index, so their lists must end up equally long.
void ArtistEasleCell::Restore(EasleSnapshot &snapshot) {
    SetCurrentIndex(snapshot.GetCurrent());
    lastPicture_ = snapshot.GetLastPicture();
    // The sound as it was, shared again; no refresh, the pictures follow.
    MediaPlayer::SetSound(snapshot.GetSoundId(), snapshot.GetSound(), false);
    Items() = snapshot.GetItems();
    DetachThumbnails();
    Pictures() = snapshot.TakePictures();
    Pictures().resize(Items().size());
    RefreshThumbnails();
}

void ArtistEasleCell::DetachThumbnails() {
    // The thumbnails show the pictures without owning them, and a picture may already be gone:
    // each erases the area it last drew, read from what it kept, not from the picture.
    for (size_t i = 0; i < thumbnails_.size(); ++i) {
        XPixMapAnimation &thumbnail = *thumbnails_[i];
        if (thumbnail.GetLayer() != nullptr && thumbnail.IsVisible() &&
            !thumbnailShown_[i].IsEmpty()) {
            thumbnail.GetLayer()->AddEraseDamage(thumbnailShown_[i]);
        }
        thumbnail.SetPixMap(nullptr, false);
        thumbnailShown_[i] = XRect();
    }
}

void ArtistEasleCell::RefreshThumbnails() {
    DetachThumbnails();
    for (int32_t i = 0; i < kPictureCount; ++i) {
        XPixMapAnimation &thumbnail = *thumbnails_[static_cast<size_t>(i)];
        thumbnail.SetPixMap(GetPicture(i), false);
        thumbnail.Invalidate(true);
        thumbnail.GetBounds(thumbnailShown_[static_cast<size_t>(i)]);
    }
}

void ArtistEasleCell::Undo() {
    if (!undo_) {
        return;
    }
    // Going to the changed picture first puts its index into the redo snapshot: if 2 was painted
    // and 0 then chosen, undo and redo both come back to 2. The snapshot must come before Restore,
    // which overwrites what it records.
    SetCurrentIndex(undo_->GetCurrent());
    std::unique_ptr<EasleSnapshot> redo = MakeSnapshot();
    Restore(*undo_);
    undo_ = std::move(redo);
    ShowItem(true);
    UpdatePlayButton();
    UpdateDoneButton();
    easel_->ToggleUndoRedo();
}

// ---- Copy and paste ----

void ArtistEasleCell::CopyPicture() {
    copy_ = Picture(Current()).Clone();
    copyId_ = GetItem(Current());
    easel_->EnablePaste();
}

void ArtistEasleCell::PastePicture() {
    if (!copy_) {
        return;
    }
    TakeSnapshot();
    const int32_t current = Current();
    {
        XLocker from(*copy_);
        XLocker to(Picture(current));
        copy_->CopyTo(Picture(current), nullptr, 0);
    }
    // A placeholder id names a slot, so it is renumbered: a picture painted in slot 0 and pasted
    // into slot 2 gets kPlaceholderId + 2. A sticker's id is kept.
    Items()[static_cast<size_t>(current)] =
        copyId_ >= kPlaceholderId ? kPlaceholderId + current : copyId_;
    SetShownId(GetItem(current));
    UpdateLastPicture(current);
    XPixMapAnimation &thumbnail = *thumbnails_[static_cast<size_t>(current)];
    thumbnail.SetPixMap(GetPicture(current), false);
    thumbnail.Invalidate(true);
    ShowItem(true);
    UpdatePlayButton();
    UpdateDoneButton();
}

// ---- Sound and stickers ----

void ArtistEasleCell::AttachSound(std::unique_ptr<XMemorySound> sound) {
    if (!sound) {
        return;
    }
    TakeSnapshot();
    MediaPlayer::SetSound(kPlaceholderId, RecordedSound(sound.release()), true);
    playButton_->SetState(FWButton::kNormal, true);
    if (MRebusPane *pane = GetPane()) {
        pane->EnableToolTip(playButton_.get(), true);
    }
    easel_->EnableDone();
}

// Takes two snapshots, undo_ for the child and one for failure, since restoring uses a snapshot
// up. CopyFrom may return false or throw partway, after the old sound is cleared, and both lead to
// the same restore.
bool ArtistEasleCell::LoadPlayer(MediaPlayer &player) {
    TakeSnapshot();
    // What was painted comes back if the sticker cannot be taken.
    std::unique_ptr<EasleSnapshot> before = MakeSnapshot();
    bool loaded = false;
    try {
        ClearSound(false);
        ShowSoundIcon(false);
        loaded = CopyFrom(player, false);
    } catch (const CException &) {
        loaded = false;
    }
    if (!loaded) {
        Restore(*before);
        ShowItem(true);
        UpdatePlayButton();
        UpdateDoneButton();
    }
    return loaded;
}

bool ArtistEasleCell::CopyFrom(MediaPlayer &other, bool) {
    DetachThumbnails();
    if (!MediaPlayer::CopyFrom(other, false)) {
        RefreshThumbnails();
        return false;
    }
    // The easel has room for four pictures.
    if (GetItemCount() > kPictureCount) {
        Items().resize(kPictureCount);
        Pictures().resize(kPictureCount);
    }
    // Counted before the empty slots are added: a sticker of two pictures gives 1, not 3.
    lastPicture_ = GetItemCount() - 1;
    SetRestIndex(0);
    SetCurrentIndex(0);
    SetPeriod(kPlayPeriod);
    while (GetItemCount() < kPictureCount) {
        Items().push_back(kPlaceholderId + GetItemCount());
        Pictures().emplace_back();
    }
    for (int32_t i = 0; i < kPictureCount; ++i) {
        auto &picture = Pictures()[static_cast<size_t>(i)];
        // A slot with a sticker id but no pixels is loaded by that id, because the tools need
        // pixels to draw on. A placeholder slot without pixels gets a blank picture.
        if (GetItem(i) != kPlaceholderId + i && !picture) {
            picture = std::make_unique<XPixelMap>(GetItem(i));
        } else if (!picture) {
            picture = BlankPicture();
        }
    }
    RefreshThumbnails();
    ShowItem(true);
    UpdatePlayButton();
    UpdateDoneButton();
    return true;
}

std::unique_ptr<MediaPlayer> ArtistEasleCell::BuildPlayer() {
    auto player = std::make_unique<MediaPlayer>(GetLayer(), 641, 481, false, GetPane());
    // Blank pictures are skipped and the others keep their index. Pictures painted here are passed
    // as pixels; an untouched sticker picture goes by its id, with null for the pixels.
    for (int32_t i = GetItemCount() - 1; i >= 0; --i) {
        XPixelMap *picture = GetPicture(i);
        if (IsBlank(picture)) {
            continue;
        }
        const int32_t id = GetItem(i);
        player->SetItemAt(i, id, id == kPlaceholderId + i ? picture : nullptr, false);
    }
    player->SetSound(GetSoundId(), GetRecordedSound(), false);
    return player;
}

// ---- Text ----

void ArtistEasleCell::BeginText(const XPoint &point) {
    CTextFont *font = GetCurrentPaneFont(kTextFont);
    const int32_t h = font != nullptr ? font->GetLineHeight() : 0;
    const XRect bounds = GetBoundsRect();
    // Whole division and multiplication snap the press to the corner of an enlarged pixel, so that
    // the text starts on the grid CommitText later shrinks by kZoom.
    const XPoint p((point.x - bounds.left) / kZoom * kZoom, (point.y - bounds.top) / kZoom * kZoom);
    const XPoint q(bounds.left + p.x, bounds.top + p.y);
    // The text's first column at the point pressed, past the frame and its blank column.
    XRect box(q.x - kTextMargin - DrawingTextBox::kTextGap, q.y - h - kTextMargin - 1, bounds.right,
              q.y + kTextMargin);
    // Near the top the box is moved down, not cut, and keeps its height of h + 5.
    if (box.top < bounds.top) {
        box.Offset(XPoint(0, bounds.top - box.top));
    }
    textBox_ = std::make_unique<DrawingTextBox>(box, kTextOrder, kTextFont, easel_->GetColor(),
                                                kTextMargin, GetTarget());
}

void ArtistEasleCell::EndText() {
    if (!textBox_) {
        return;
    }
    CommitText();
    // Read before the box goes. Empty text reports no change, so the picture keeps its id.
    const int32_t length = textBox_->GetText().GetLength();
    textBox_.reset();
    if (length > 0) {
        HandleCommand(kPictureChangedCommand, GetTarget());
    }
}

void ArtistEasleCell::CommitText() {
    DrawingTextBox &box = *textBox_;
    XLocker lock(box.GetSprite());
    box.GetSelection().Collapse();
    box.Reflow(nullptr, false);
    XPixelMap *boxMap = box.GetPixelMap();
    if (boxMap == nullptr || box.GetText().GetLength() == 0) {
        return;
    }
    const XRect bounds = GetBoundsRect();
    const XRect boxBounds = box.GetBoundsRect();
    const XPoint offset(boxBounds.left - bounds.left, boxBounds.top - bounds.top);
    // The clip is the box in the view's coordinates less its margin: a 100 by 17 box at (8, 4)
    // gives (8, 4, 108, 21), then (10, 6, 106, 19).
    XRect clip = boxMap->GetBounds();
    clip.Offset(offset);
    clip.Inset(kTextMargin, kTextMargin);
    XPixelMap &zoomed = *GetPixelMap();
    if (box.GetTextColor() == 0) {
        PaintCanvas(&zoomed).CopyMatching(*boxMap, 0, offset.x, offset.y, clip);
    } else {
        XLocker to(zoomed);
        boxMap->CopyRect(boxMap->GetSize(), zoomed, offset, &clip, 1);
    }
    // The text was drawn on the view, so the small picture is made from it, the reverse of a fill.
    // ShowItem then enlarges that picture again, so the view shows what was really kept.
    PaintCanvas(&Picture(Current())).ZoomDownFrom(zoomed, kZoom);
    thumbnails_[static_cast<size_t>(Current())]->Invalidate(true);
    ShowItem(true);
}
