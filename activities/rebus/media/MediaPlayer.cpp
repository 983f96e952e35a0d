/*
 * Plays a list of items, each a sprite id or a held picture, with an optional sound, at a fixed
 * home point. items_ and pictures_ run in parallel, with a null picture where the id alone is
 * used. Starting sends Notify a code that prepares the run; Step then reschedules itself through
 * the frames, waits for the sound, zooms back to the rest item if needed and stops; the stop code
 * restores the rest picture. ShowItem puts the current item on screen, and the setters and
 * ReadFrom go through ResetItems so it knows to redraw.
 */
#include "activities/rebus/media/MediaPlayer.h"

#include "activities/rebus/easel/PaintCanvas.h"
#include "activities/rebus/media/MediaRecord.h"
#include "activities/rebus/pane/MRebusPane.h"
#include "activities/rebus/problems/RebusElement.h"
#include "activities/services/files/SavedWorkHeader.h"
#include "framework/core/XInStream.h"
#include "framework/core/XOutStream.h"
#include "framework/media/XPixelMap.h"
#include "framework/media/XSprite.h"
#include "framework/sound/XChannelSound.h"
#include "framework/sound/XSound.h"

#include <utility>

// A recorded sound is written with the placeholder id.
static_assert(MediaSound::kRecordedId == MediaPlayer::kPlaceholderId);

namespace {

constexpr int32_t kZoomTick = 75;
constexpr int32_t kZoomPause = 400;
constexpr int32_t kClosingPause = 300;
// Added to the last frame's time when the rest index is not 0.
constexpr int32_t kRestHold = 250;
// Delay between checks while the sound outlasts the pictures.
constexpr int32_t kSoundPoll = 100;

} // namespace

MediaPlayer::MediaPlayer(XAnimationLayer *layer, int32_t homeX, int32_t homeY, bool clickAction,
                         MRebusPane *pane)
    : XPixMapAnimation(XPoint(1, 1), layer), home_(homeX, homeY), pane_(pane),
      clickAction_(clickAction ? 1 : 0) {
    // Puts an owned 1 x 1 picture at the home point, so an empty player has something to draw.
    ClearPicture();
}

MediaPlayer::~MediaPlayer() {
    StopSound();
}

void MediaPlayer::Notify(int32_t code) {
    if (code == kAnimStarted) {
        if (sound_.GetId() != 0 && !sound_.GetRecorded()) {
            PreloadSound(sound_.GetId());
        }
        for (size_t i = 1; i < items_.size(); ++i) {
            // Items with their own picture, and placeholder ids, have no sprite to load.
            if (!pictures_[i] && items_[i] < kPlaceholderId) {
                PreloadSprite(items_[i]);
            }
        }
        if (currentIndex_ != 0) {
            // A run cut short: zoom back to the first frame before playing again.
            StartZoom(true);
            // The old picture stays on screen while it shrinks; Step shows item 0 once the zoom
            // has emptied. A player resting on item 3 takes this path too.
            currentIndex_ = 0;
        }
    } else if (code == kAnimStopped) {
        // Stopped before ShowItem, because Draw clips to the zoom rectangle while a zoom runs and
        // would cut the rest picture.
        zoom_.Stop();
        StopSound();
        currentIndex_ = restIndex_;
        ShowItem(true);
    } else {
        XPixMapAnimation::Notify(code);
    }
}

void MediaPlayer::Step() {
    const XRect bounds = GetBoundsRect();
    // Checked before the frame index: during a zoom currentIndex_ may already be 0, which would
    // otherwise start the run and its sound again.
    if (zoom_.IsRunning()) {
        switch (zoom_.Advance(bounds, bounds.Width() > kCellWidth ? 20 : 10)) {
        case MediaZoom::Tick::Emptied:
            // Swapped while nothing of the picture is visible, so the change is not seen.
            ShowItem(false);
            ScheduleIn(kZoomTick);
            break;
        case MediaZoom::Tick::Shrank:
        case MediaZoom::Tick::Grew:
            ScheduleIn(kZoomTick);
            break;
        case MediaZoom::Tick::Done:
            if (zoom_.Continues()) {
                ScheduleIn(kZoomPause);
            } else {
                Stop();
            }
            break;
        }
        // A tick changes the zoom rectangle but not the picture, so the redraw has to be asked for
        // here.
        Invalidate(false);
        return;
    }
    const int32_t count = GetItemCount();
    // currentIndex_ is the next item to show. With 3 items and rest 0, the first step starts the
    // sound and sets 1, the next two show items 1 and 2 and leave 3, and the one after waits for
    // the sound or zooms back to item 0.
    if (currentIndex_ == 0) {
        ScheduleIn(period_);
        StartSound();
        currentIndex_ = 1;
    } else if (currentIndex_ < count) {
        ShowItem(false);
        ++currentIndex_;
        ScheduleIn(currentIndex_ == count && restIndex_ != 0 ? period_ + kRestHold : period_);
    } else if (sound_.IsPlaying()) {
        ScheduleIn(kSoundPoll);
    } else if (restIndex_ == count - 1) {
        Stop();
    } else {
        StartZoom(false);
        currentIndex_ = restIndex_;
        ScheduleIn(kClosingPause);
    }
}

void MediaPlayer::Draw(XDrawer &drawer, const XRect &clip) {
    if (!zoom_.IsRunning()) {
        XPixMapAnimation::Draw(drawer, clip);
        return;
    }
    // The zoom works by clipping: the picture keeps its size and just the part inside the zoom
    // rectangle is drawn.
    const XRect visible = clip.Intersect(*zoom_.GetRect());
    if (!visible.IsEmpty()) {
        XPixMapAnimation::Draw(drawer, visible);
    }
}

bool MediaPlayer::HitTest(const XPoint &point) {
    // An empty player takes no clicks although its blank picture still has bounds.
    return HasItems() && GetBoundsRect().Contains(point);
}

bool MediaPlayer::HandleMouseDown(const XEvent &event) {
    if (clickAction_ != 0) {
        ClickAction(event);
    } else {
        Start();
    }
    return true;
}

void MediaPlayer::ShowItem(bool force) {
    if (items_.empty()) {
        return;
    }
    // A run leaves the index one past the end after its last frame, 3 of 3 for instance; the rest
    // item is shown then.
    if (currentIndex_ < 0 || currentIndex_ >= GetItemCount()) {
        currentIndex_ = RestSlot();
    }
    const auto at = static_cast<size_t>(currentIndex_);
    // Only ids are compared, so a new picture under the same id needs force, or a ResetItems that
    // zeroes shownId_.
    if (force || items_[at] != shownId_) {
        // Invalidated before and after the change, since the old and new pictures may differ in
        // size.
        Invalidate(false);
        if (pictures_[at]) {
            // The display takes ownership of a clone, so the held picture can be shown again, or
            // let go, without touching the screen.
            SetPixMap(pictures_[at]->Clone().release(), true);
        } else if (items_[at] < kPlaceholderId) {
            LoadImage(items_[at]);
        } else {
            ClearPicture();
        }
        shownId_ = items_[at];
        Invalidate(true);
    }
    XPixMapAnimation::MoveTo(home_);
}

// The field order is the one ReadFrom expects, and the count precedes the ids it covers.
void MediaPlayer::WriteTo(XOutStream &stream) {
    stream.WriteLong(restIndex_);
    stream.WriteLong(period_);
    stream.WriteLong(GetItemCount());
    for (int32_t id : items_) {
        stream.WriteLong(id);
    }
    WritePictures(stream, false);
    WriteSound(stream);
}

void MediaPlayer::ReadFrom(XInStream &stream) {
    // Everything is read and checked before the player changes, so a refused record leaves it
    // as it was.
    int32_t restIndex = stream.ReadLong();
    const int32_t period = stream.ReadLong();
    const int32_t count = MediaRecord::ReadCount(stream, 4, "item");
    std::vector<int32_t> ids;
    ids.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        ids.push_back(stream.ReadLong());
    }
    std::vector<MediaRecord::PictureEntry> entries = MediaRecord::ReadPictureList(stream, count);
    int32_t soundId = 0;
    RecordedSound recorded;
    MediaSound::ReadPart(stream, soundId, recorded);

    std::vector<std::unique_ptr<XPixelMap>> pictures(static_cast<size_t>(count));
    for (MediaRecord::PictureEntry &entry : entries) {
        pictures[static_cast<size_t>(entry.index)] = std::move(entry.picture);
    }
    if (restIndex < 0 || restIndex >= count) {
        restIndex = 0;
    }
    // A placeholder whose picture is missing stands for nothing: it goes, and the rest index
    // keeps to its own frame.
    for (int32_t i = count - 1; i >= 1; --i) {
        // Walking down from the end keeps unvisited items at their recorded index, which the id
        // test relies on. With 4 items, rest 3 and item 1 missing, the rest index becomes 2. Item
        // 0 is never removed.
        const auto at = static_cast<size_t>(i);
        if (ids[at] == kPlaceholderId + i && !pictures[at]) {
            ids.erase(ids.begin() + i);
            pictures.erase(pictures.begin() + i);
            if (restIndex == i) {
                restIndex = 0;
            } else if (restIndex > i) {
                --restIndex;
            }
        }
    }

    // Leaves the display blank; the caller shows the new contents with ShowItem.
    ResetItems();
    items_ = std::move(ids);
    pictures_ = std::move(pictures);
    restIndex_ = restIndex;
    currentIndex_ = restIndex;
    period_ = period;
    sound_.Set(soundId, std::move(recorded));
}

void MediaPlayer::SetSound(int32_t soundId, const RecordedSound &recorded, bool refresh) {
    if (sound_.GetId() != 0 || sound_.GetRecorded()) {
        ClearSound(false);
    }
    if (soundId != 0 || recorded) {
        // A sound alone gets an icon, since a player without items cannot be seen or clicked.
        if (items_.empty()) {
            items_.push_back(kSoundIconId);
            pictures_.emplace_back();
        }
        sound_.Set(soundId, recorded);
    }
    if (sound_.GetId() != 0 && !sound_.GetRecorded() && !MediaSound::HasResource(sound_.GetId())) {
        sound_.Set(0, sound_.GetRecorded());
    }
    if (refresh) {
        ShowItem(false);
    }
}

bool MediaPlayer::CopyFrom(MediaPlayer &other, bool refresh) {
    // Copies go into an empty player only; a refusal changes nothing.
    if (HasItems()) {
        return false;
    }
    SetItems(other.items_, other.GetPictures(), other.restIndex_, other.period_, false);
    SetSound(other.GetSoundId(), other.GetRecordedSound(), false);
    if (refresh) {
        ShowItem(false);
    }
    return true;
}

void MediaPlayer::DragFinished(bool moved, bool outside) {
    // A press without movement counts as a click and plays the item.
    if (!moved) {
        ShowItem(false);
        Start();
    } else if (outside) {
        Clear();
        PlayChannelSound(kDropOutsideSound);
    } else {
        if (pane_ != nullptr) {
            pane_->AddMediaPlayer(this);
        }
        ShowItem(false);
        PlayChannelSound(kDropSound);
    }
}

void MediaPlayer::ClickAction(const XEvent &) {}

void MediaPlayer::Clear() {
    ClearSound(false);
    // The sound id is 0 by now, so no icon is added and the player ends up empty.
    ShowSoundIcon(false);
    ShowItem(false);
}

void MediaPlayer::SetItem(int32_t id, XPixelMap *picture, bool refresh) {
    ResetItems();
    items_.push_back(id);
    // The caller keeps its picture. It must not be one of this player's own, because ResetItems
    // has already freed those.
    pictures_.push_back(picture != nullptr ? picture->Clone() : nullptr);
    if (refresh) {
        ShowItem(false);
    }
}

void MediaPlayer::SetItems(const std::vector<int32_t> &ids,
                           const std::vector<XPixelMap *> &pictures, int32_t restIndex,
                           int32_t period, bool refresh) {
    // The caller's lists may be this player's own pictures: copy before letting them go.
    std::vector<std::unique_ptr<XPixelMap>> copies;
    for (size_t i = 0; i < ids.size(); ++i) {
        // A picture list shorter than the ids is allowed; the remaining items get no picture.
        XPixelMap *picture = i < pictures.size() ? pictures[i] : nullptr;
        copies.push_back(picture != nullptr ? picture->Clone() : nullptr);
    }
    std::vector<int32_t> items = ids;
    ResetItems();
    items_ = std::move(items);
    pictures_ = std::move(copies);
    restIndex_ = restIndex >= 0 && restIndex < GetItemCount() ? restIndex : 0;
    currentIndex_ = restIndex_;
    period_ = period;
    if (refresh) {
        ShowItem(false);
    }
}

void MediaPlayer::SetItemAt(int32_t index, int32_t id, XPixelMap *picture, bool adopt) {
    // Taken over first, so that an adopted picture is freed even when the index is refused.
    // Without adopt the caller keeps its own.
    std::unique_ptr<XPixelMap> held(
        adopt ? picture : (picture != nullptr ? picture->Clone().release() : nullptr));
    if (index < 0) {
        return;
    }
    if (index < GetItemCount()) {
        items_[static_cast<size_t>(index)] = id;
        pictures_[static_cast<size_t>(index)] = std::move(held);
        return;
    }
    for (int32_t i = GetItemCount(); i < index; ++i) {
        // Fills the gap up to the index: with 2 items and index 4, slots 2 and 3 get placeholders.
        // The id carries the slot number, which ReadFrom uses to recognise and drop those still
        // without a picture.
        items_.push_back(kPlaceholderId + i);
        pictures_.emplace_back();
    }
    items_.push_back(id);
    pictures_.push_back(std::move(held));
}

void MediaPlayer::ResetItems() {
    items_.clear();
    pictures_.clear();
    restIndex_ = 0;
    currentIndex_ = 0;
    // Makes the next ShowItem draw even if the new item has the id shown before. The period and
    // the sound are left alone.
    shownId_ = 0;
    ClearPicture();
}

void MediaPlayer::ClearSound(bool refresh) {
    sound_.Set(0, nullptr);
    // The icon stands for the sound and goes with it; real pictures stay.
    if (items_.size() == 1 && items_[0] == kSoundIconId) {
        ResetItems();
    }
    if (refresh) {
        ShowItem(false);
    }
}

void MediaPlayer::ShowSoundIcon(bool refresh) {
    ResetItems();
    if (sound_.GetId() != 0) {
        items_.push_back(kSoundIconId);
        pictures_.emplace_back();
    }
    if (refresh) {
        ShowItem(false);
    }
}

// The caller owns the result. A held picture is cloned, otherwise one is made from the id; no
// items or an id of 0 give null.
std::unique_ptr<XPixelMap> MediaPlayer::GetRestPicture() {
    if (items_.empty()) {
        return nullptr;
    }
    const auto at = static_cast<size_t>(RestSlot());
    if (pictures_[at]) {
        return pictures_[at]->Clone();
    }
    if (items_[at] == 0) {
        return nullptr;
    }
    return std::make_unique<XPixelMap>(items_[at]);
}

void MediaPlayer::SetHome(int32_t x, int32_t y) {
    home_ = XPoint(x, y);
    XPixMapAnimation::MoveTo(home_);
}

void MediaPlayer::StartSound() {
    sound_.Start();
}

void MediaPlayer::StopSound() {
    sound_.Stop();
}

void MediaPlayer::ClearPicture() {
    Invalidate(false);
    XPixelMap *map = GetPixelMap();
    // A map the player does not own is replaced, since resizing or clearing it would change a
    // picture held elsewhere.
    if (map == nullptr || !IsOwned()) {
        SetPixMap(new XPixelMap(XSize(1, 1)), true);
        map = GetPixelMap();
    } else if (map->GetSize() != XSize(1, 1)) {
        map->Resize(XSize(1, 1));
    }
    PaintCanvas(map).Clear(0);
    if (GetPosition() != home_) {
        XPixMapAnimation::MoveTo(home_);
    } else {
        Invalidate(true);
    }
}

void MediaPlayer::WritePictures(XOutStream &stream, bool skipRest) {
    std::vector<int32_t> indexes;
    for (size_t i = 0; i < pictures_.size(); ++i) {
        // Empty slots are left out, so each picture is written with its index. With pictures in
        // slots 0 and 2 and rest 0, skipRest writes a count of 1, then index 2 and its picture.
        if (pictures_[i] && !(skipRest && static_cast<int32_t>(i) == restIndex_)) {
            indexes.push_back(static_cast<int32_t>(i));
        }
    }
    stream.WriteLong(static_cast<int32_t>(indexes.size()));
    for (int32_t index : indexes) {
        stream.WriteLong(index);
        WritePixelMapRecord(stream, *pictures_[static_cast<size_t>(index)]);
    }
}

void MediaPlayer::ReadPictures(XInStream &stream, bool inPlace) {
    std::vector<MediaRecord::PictureEntry> entries =
        MediaRecord::ReadPictureList(stream, GetItemCount());
    // In place, slots absent from the stream keep their picture; otherwise they end up empty.
    if (!inPlace) {
        for (auto &picture : pictures_) {
            picture.reset();
        }
    }
    for (MediaRecord::PictureEntry &entry : entries) {
        pictures_[static_cast<size_t>(entry.index)] = std::move(entry.picture);
    }
}

void MediaPlayer::WriteSound(XOutStream &stream) {
    sound_.WriteTo(stream);
}

void MediaPlayer::ReadSound(XInStream &stream) {
    int32_t soundId = 0;
    RecordedSound recorded;
    MediaSound::ReadPart(stream, soundId, recorded);
    // Set after the whole part was read, so a read that throws leaves the old sound.
    sound_.Set(soundId, std::move(recorded));
}

void MediaPlayer::StartZoom(bool continues) {
    zoom_.Start(GetBoundsRect(), continues);
}

int32_t MediaPlayer::RestSlot() const {
    // Gives 0 for an empty list as well, so callers check for items before indexing.
    return restIndex_ >= 0 && restIndex_ < GetItemCount() ? restIndex_ : 0;
}

// The pointer is borrowed and dies with the slot. Null means either a bad index or an item without
// its own picture.
XPixelMap *MediaPlayer::GetPicture(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(pictures_.size())) {
        return nullptr;
    }
    return pictures_[static_cast<size_t>(index)].get();
}

std::vector<XPixelMap *> MediaPlayer::GetPictures() const {
    std::vector<XPixelMap *> pictures;
    for (const auto &picture : pictures_) {
        // Nulls are kept, so positions still match the items.
        pictures.push_back(picture.get());
    }
    return pictures;
}

void MediaPlayer::SetElementMedia(RebusElement &element) {
    if (element.GetKind() == 'p') {
        SetItem(element.GetPictureId(), nullptr, false);
    } else if (element.GetKind() == 'a') {
        std::vector<int32_t> frames;
        std::vector<XPixelMap *> pictures;
        for (int32_t f = 0; f < element.GetFrameCount(); ++f) {
            frames.push_back(element.GetFrame(f));
        }
        for (auto &slot : element.GetPictureSlots()) {
            pictures.push_back(slot.get());
        }
        SetItems(frames, pictures, element.GetLoopFrame(), element.GetFrameInterval(), false);
    }
    // Comes last, so that the sound icon is added just when the element brought no items to an
    // empty player. A kind other than 'p' or 'a' leaves the items to SetSound.
    SetSound(element.GetSound(), nullptr, false);
}
