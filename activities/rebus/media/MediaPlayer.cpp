#include "activities/rebus/media/MediaPlayer.h"

#include "activities/rebus/easel/PaintCanvas.h"
#include "activities/rebus/pane/MRebusPane.h"
#include "activities/rebus/problems/RebusElement.h"
#include "activities/services/files/SavedWorkHeader.h"
#include "framework/core/XException.h"
#include "framework/core/XInStream.h"
#include "framework/core/XOutStream.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XPixelMap.h"
#include "framework/media/XSprite.h"
#include "framework/sound/XChannelSound.h"
#include "framework/sound/XMemorySound.h"
#include "framework/sound/XSoundChannel.h"

#include <string>
#include <utility>

namespace {

// The least bytes a held picture takes in a record: its index, then the pixel-map record's
// version, width, height and one pixel.
constexpr uint32_t kLeastPictureBytes = 17;
constexpr int32_t kZoomTick = 75;
constexpr int32_t kZoomPause = 400;
constexpr int32_t kClosingPause = 300;
constexpr int32_t kRestHold = 250;
constexpr int32_t kSoundPoll = 100;

// A count read from a record: not negative, and its `each`-byte entries still in the stream.
int32_t ReadCount(XInStream &stream, uint32_t each, const char *what) {
    const int32_t count = stream.ReadLong();
    const uint64_t bytes = static_cast<uint64_t>(count < 0 ? 0 : count) * each;
    if (count < 0 || bytes > static_cast<uint64_t>(INT32_MAX)) {
        throw XDomainException(std::string("A media record's ") + what + " count of " +
                               std::to_string(count) + " is out of range.");
    }
    stream.RequireAvailable(static_cast<uint32_t>(bytes));
    return count;
}

bool HasSoundResource(int32_t id) {
    return FindResourceInChain(kImaSoundType, id) != 0;
}

} // namespace

MediaPlayer::MediaPlayer(XAnimationLayer *layer, int32_t homeX, int32_t homeY, bool clickAction,
                         MRebusPane *pane)
    : XPixMapAnimation(XPoint(1, 1), layer), home_(homeX, homeY), pane_(pane),
      clickAction_(clickAction ? 1 : 0) {
    ClearPicture();
}

MediaPlayer::~MediaPlayer() {
    StopSound();
}

void MediaPlayer::Notify(int32_t code) {
    if (code == kAnimStarted) {
        if (soundId_ != 0 && !recorded_) {
            PreloadSound(soundId_);
        }
        for (size_t i = 1; i < items_.size(); ++i) {
            if (!pictures_[i] && items_[i] < kPlaceholderId) {
                PreloadSprite(items_[i]);
            }
        }
        if (currentIndex_ != 0) {
            // A run cut short: zoom back to the first frame before playing again.
            StartZoom(true);
            currentIndex_ = 0;
        }
    } else if (code == kAnimStopped) {
        zoom_.reset();
        StopSound();
        currentIndex_ = restIndex_;
        ShowItem(true);
    } else {
        XPixMapAnimation::Notify(code);
    }
}

void MediaPlayer::Step() {
    const XRect bounds = GetBoundsRect();
    if (zoom_) {
        const int32_t step = bounds.Width() > kCellWidth ? 20 : 10;
        if (zoomShrinking_ != 0 && zoom_->Height() > 0) {
            zoom_->Inflate(-step, -step);
            if (zoom_->Height() <= 0) {
                *zoom_ = XRect();
                zoomShrinking_ = 0;
                ShowItem(false);
            }
            ScheduleIn(kZoomTick);
        } else if (zoom_->Width() < bounds.Width()) {
            zoom_->Inflate(step, step);
            zoom_->CenterIn(GetBoundsRect());
            ScheduleIn(kZoomTick);
        } else {
            zoom_.reset();
            if (zoomContinues_ != 0) {
                ScheduleIn(kZoomPause);
            } else {
                Stop();
            }
        }
        Invalidate(false);
        return;
    }
    const int32_t count = GetItemCount();
    if (currentIndex_ == 0) {
        ScheduleIn(period_);
        StartSound();
        currentIndex_ = 1;
    } else if (currentIndex_ < count) {
        ShowItem(false);
        ++currentIndex_;
        ScheduleIn(currentIndex_ == count && restIndex_ != 0 ? period_ + kRestHold : period_);
    } else if (channel_ && channel_->IsChannelPlaying()) {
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
    if (!zoom_) {
        XPixMapAnimation::Draw(drawer, clip);
        return;
    }
    const XRect visible = clip.Intersect(*zoom_);
    if (!visible.IsEmpty()) {
        XPixMapAnimation::Draw(drawer, visible);
    }
}

bool MediaPlayer::HitTest(const XPoint &point) {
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
    if (currentIndex_ < 0 || currentIndex_ >= GetItemCount()) {
        currentIndex_ = RestSlot();
    }
    const auto at = static_cast<size_t>(currentIndex_);
    if (force || items_[at] != shownId_) {
        Invalidate(false);
        if (pictures_[at]) {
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
    const int32_t count = ReadCount(stream, 4, "item");
    std::vector<int32_t> ids;
    ids.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        ids.push_back(stream.ReadLong());
    }
    std::vector<PictureEntry> entries = ReadPictureList(stream, count);
    int32_t soundId = 0;
    RecordedSound recorded;
    ReadSoundPart(stream, soundId, recorded);

    std::vector<std::unique_ptr<XPixelMap>> pictures(static_cast<size_t>(count));
    for (PictureEntry &entry : entries) {
        pictures[static_cast<size_t>(entry.index)] = std::move(entry.picture);
    }
    if (restIndex < 0 || restIndex >= count) {
        restIndex = 0;
    }
    // A placeholder whose picture is missing stands for nothing: it goes, and the rest index
    // keeps to its own frame.
    for (int32_t i = count - 1; i >= 1; --i) {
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

    ResetItems();
    items_ = std::move(ids);
    pictures_ = std::move(pictures);
    restIndex_ = restIndex;
    currentIndex_ = restIndex;
    period_ = period;
    soundId_ = soundId;
    recorded_ = std::move(recorded);
}

void MediaPlayer::SetSound(int32_t soundId, const RecordedSound &recorded, bool refresh) {
    if (soundId_ != 0 || recorded_) {
        ClearSound(false);
    }
    if (soundId != 0 || recorded) {
        if (items_.empty()) {
            items_.push_back(kSoundIconId);
            pictures_.emplace_back();
        }
        soundId_ = soundId;
        recorded_ = recorded;
    }
    if (soundId_ != 0 && !recorded_ && !HasSoundResource(soundId_)) {
        soundId_ = 0;
    }
    if (refresh) {
        ShowItem(false);
    }
}

bool MediaPlayer::CopyFrom(MediaPlayer &other, bool refresh) {
    if (HasItems()) {
        return false;
    }
    SetItems(other.items_, other.GetPictures(), other.restIndex_, other.period_, false);
    SetSound(other.soundId_, other.recorded_, false);
    if (refresh) {
        ShowItem(false);
    }
    return true;
}

void MediaPlayer::DragFinished(bool moved, bool outside) {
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
    ShowSoundIcon(false);
    ShowItem(false);
}

void MediaPlayer::SetItem(int32_t id, XPixelMap *picture, bool refresh) {
    ResetItems();
    items_.push_back(id);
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
    shownId_ = 0;
    ClearPicture();
}

void MediaPlayer::ClearSound(bool refresh) {
    soundId_ = 0;
    recorded_.reset();
    if (items_.size() == 1 && items_[0] == kSoundIconId) {
        ResetItems();
    }
    if (refresh) {
        ShowItem(false);
    }
}

void MediaPlayer::ShowSoundIcon(bool refresh) {
    ResetItems();
    if (soundId_ != 0) {
        items_.push_back(kSoundIconId);
        pictures_.emplace_back();
    }
    if (refresh) {
        ShowItem(false);
    }
}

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
    channel_.reset();
    if (soundId_ == 0) {
        return;
    }
    channel_ = std::make_unique<XSoundChannel>();
    if (recorded_) {
        channel_->PlaySound(new XSound(*recorded_), 0);
    } else {
        channel_->PlaySoundId(soundId_, 0);
    }
}

void MediaPlayer::StopSound() {
    if (channel_) {
        channel_->StopChannel();
        channel_.reset();
    }
}

void MediaPlayer::ClearPicture() {
    Invalidate(false);
    XPixelMap *map = GetPixelMap();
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
    std::vector<PictureEntry> entries = ReadPictureList(stream, GetItemCount());
    if (!inPlace) {
        for (auto &picture : pictures_) {
            picture.reset();
        }
    }
    for (PictureEntry &entry : entries) {
        pictures_[static_cast<size_t>(entry.index)] = std::move(entry.picture);
    }
}

void MediaPlayer::WriteSound(XOutStream &stream) {
    stream.WriteLong(soundId_);
    stream.WriteBool(static_cast<bool>(recorded_));
    if (recorded_) {
        recorded_->WriteTo(stream);
    }
}

void MediaPlayer::ReadSound(XInStream &stream) {
    int32_t soundId = 0;
    RecordedSound recorded;
    ReadSoundPart(stream, soundId, recorded);
    soundId_ = soundId;
    recorded_ = std::move(recorded);
}

void MediaPlayer::StartZoom(bool continues) {
    zoom_ = std::make_unique<XRect>(GetBoundsRect());
    zoomShrinking_ = 1;
    zoomContinues_ = continues ? 1 : 0;
}

int32_t MediaPlayer::RestSlot() const {
    return restIndex_ >= 0 && restIndex_ < GetItemCount() ? restIndex_ : 0;
}

XPixelMap *MediaPlayer::GetPicture(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(pictures_.size())) {
        return nullptr;
    }
    return pictures_[static_cast<size_t>(index)].get();
}

std::vector<XPixelMap *> MediaPlayer::GetPictures() const {
    std::vector<XPixelMap *> pictures;
    for (const auto &picture : pictures_) {
        pictures.push_back(picture.get());
    }
    return pictures;
}

std::vector<MediaPlayer::PictureEntry> MediaPlayer::ReadPictureList(XInStream &stream,
                                                                    int32_t itemCount) {
    const int32_t count = ReadCount(stream, kLeastPictureBytes, "picture");
    if (count > itemCount) {
        throw XDomainException("A media record holds " + std::to_string(count) + " pictures for " +
                               std::to_string(itemCount) + " items.");
    }
    std::vector<PictureEntry> entries;
    entries.reserve(static_cast<size_t>(count));
    int32_t last = -1;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t index = stream.ReadLong();
        if (index <= last || index >= itemCount) {
            throw XDomainException("A media record's picture index " + std::to_string(index) +
                                   " is out of order or past its " + std::to_string(itemCount) +
                                   " items.");
        }
        last = index;
        std::shared_ptr<XPixelMap> picture = ReadPixelMapRecord(stream);
        entries.push_back({index, picture->Clone()});
    }
    return entries;
}

void MediaPlayer::ReadSoundPart(XInStream &stream, int32_t &soundId, RecordedSound &recorded) {
    soundId = stream.ReadLong();
    recorded.reset();
    if (stream.ReadBool()) {
        recorded = std::make_shared<XMemorySound>(&stream);
    } else if (soundId == kPlaceholderId) {
        soundId = 0;
    }
    if (soundId != 0 && !recorded && !HasSoundResource(soundId)) {
        soundId = 0;
    }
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
    SetSound(element.GetSound(), nullptr, false);
}
