/*
 * Moves a strip cell's heavy data between memory and a cache file, on top of the player it
 * extends. ReadFrom and CopyFrom fill the cell and call SaveToCache; Hide and WriteTo end in
 * ReleaseCachedData, which drops the memory copies; Notify and WriteTo call LoadFromCache before
 * the base class needs the data. cacheCurrent_ and the two released flags tie these steps
 * together: without a current file nothing is dropped, and without a drop nothing is read. Disk
 * space used is balanced against the pane's reserve.
 */
#include "activities/rebus/media/MediaCell.h"

#include "activities/rebus/media/MMediaStrip.h"
#include "activities/rebus/media/MediaTracker.h"
#include "activities/rebus/pane/MRebusPane.h"
#include "framework/core/FileNames.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XInFileStream.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XOutFileStream.h"
#include "framework/display/XBusyCursor.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XPixelMap.h"
#include "framework/media/XSprite.h"
#include "game/FWSharedIds.h"
#include "platform/DebugLog.h"
#include "platform/Exceptions.h"
#include "text/CTextBox.h"
#include "text/CTextBuffer.h"

#include <string>

namespace {

constexpr XPoint kPlaceHomes[MediaCell::kPlaces] = {{118, 150}, {209, 150}, {299, 150},
                                                    {390, 150}, {481, 150}, {572, 150}};
constexpr uint32_t kCacheType = MakeFourCharCode("Cach");
constexpr uint32_t kCacheCreator = MakeFourCharCode("FrWd");

// A cache file stream that counts what it writes, header included: the file's length.
class CountingFileStream : public XOutFileStream {
public:
    using XOutFileStream::XOutFileStream;
    int64_t GetCount() const { return count_; }

protected:
    void WriteBytes(const void *buffer, int32_t count) override {
        XOutFileStream::WriteBytes(buffer, count);
        // Counted after the base call, so a write that throws adds nothing.
        count_ += count;
    }

private:
    int64_t count_ = 0;
};

// The current child's folder, when there is one on the disk.
bool FindCacheFolder(XDirSpec &folder) {
    XKidTracker *tracker = GetKidTracker();
    if (tracker == nullptr) {
        return false;
    }
    folder = tracker->GetCurrentUserFolder();
    return XDirSpec::Exists(folder);
}

// A negative delta shrinks the reserve to make room on the disk, a positive one gives space back.
void AdjustReserve(MRebusPane *pane, int32_t delta) {
    if (pane != nullptr && delta != 0) {
        pane->AdjustCacheReserve(delta);
    }
}

} // namespace

// An index outside 0-5 gives a default point instead of reading past the table.
XPoint MediaCell::PlaceHome(int32_t index) {
    return index >= 0 && index < kPlaces ? kPlaceHomes[index] : XPoint();
}

MediaCell::MediaCell(XAnimationLayer *layer, MMediaStrip *owner, int32_t index, bool clickAction,
                     MRebusPane *pane)
    : MediaPlayer(layer, PlaceHome(index).x, PlaceHome(index).y, clickAction, pane), owner_(owner),
      index_(index) {}

// The cache goes here and not in the base destructor, because DeleteCache needs this class's
// fields and still reaches the pane through GetPane().
MediaCell::~MediaCell() {
    captionBox_.reset();
    DeleteCache();
}

void MediaCell::Notify(int32_t code) {
    if (code == kAnimStarted) {
        // Must come before the base call: the base preloads sprites for items without a picture,
        // and the run then draws from the held pictures.
        LoadFromCache();
    }
    MediaPlayer::Notify(code);
}

void MediaCell::WriteTo(XOutStream &stream) {
    // WritePictures skips empty slots, so pictures that had been let go would be missing from the
    // board record without this load.
    LoadFromCache();
    stream.WriteChar(sign_);
    MediaPlayer::WriteTo(stream);
    ReleaseCachedData();
}

void MediaCell::ReadFrom(XInStream &stream) {
    const char sign = stream.ReadChar();
    MediaPlayer::ReadFrom(stream);
    // Set after the player record was read, so a record that throws leaves the old sign. A byte
    // such as '*' becomes 0, no sign.
    sign_ = sign == '+' || sign == '-' ? sign : 0;
    SaveToCache();
    ShowItem(true);
}

bool MediaCell::CopyFrom(MediaPlayer &other, bool refresh) {
    const bool copied = MediaPlayer::CopyFrom(other, refresh);
    SaveToCache();
    if (MRebusPane *pane = GetPane()) {
        pane->UpdateBoardButtons();
    }
    return copied;
}

void MediaCell::ClickAction(const XEvent &event) {
    // The strip's drop rectangle goes with the drag; a cell without an owner passes a default one.
    new MediaTracker(this, event, owner_ != nullptr ? owner_->GetDropRect() : XRect());
}

void MediaCell::Clear() {
    MediaPlayer::Clear();
    // The file goes with the contents, and the released flags are reset, so old data cannot be
    // read back into an emptied cell. The strip is arranged last, when the cell already counts as
    // empty.
    DeleteCache();
    soundReleased_ = false;
    picturesReleased_ = false;
    if (owner_ != nullptr) {
        owner_->Arrange();
    }
    if (MRebusPane *pane = GetPane()) {
        pane->UpdateBoardButtons();
    }
}

void MediaCell::Show() {
    if (IsVisible()) {
        return;
    }
    SetVisible(true);
    if (captionBox_) {
        captionBox_->SetVisible(true);
    }
}

void MediaCell::Hide() {
    SetVisible(false);
    if (captionBox_) {
        captionBox_->SetVisible(false);
    }
    // The rest picture stays in memory, so Show needs no disk access; the other data comes back
    // when the cell starts.
    ReleaseCachedData();
}

void MediaCell::SetCaption(const XString &text) {
    caption_ = text;
}

int32_t MediaCell::ShowCaption() {
    if (caption_.IsEmpty() || captionBox_) {
        return 0;
    }
    XSprite back(kCaptionSprite);
    back.Preload();
    const XSize size = back.GetSize();
    const XPoint home = GetHome();
    // The box's bottom edge sits on the cell's top: with a back 40 high and home y 150, it covers
    // 110 to 150.
    const XRect bounds(XPoint(home.x, home.y - size.height), size);
    const XRect textRect = XRect(XPoint(), size) + XPoint(11, 3);
    captionBox_ =
        std::make_unique<CTextBox>(bounds, 0, CTextBuffer(caption_), kCaptionFont, 0, textRect);
    captionBox_->SetBackgroundSprite(kCaptionSprite);
    if (GetLayer() != nullptr) {
        captionBox_->SetLayer(GetLayer(), true);
    }
    // A caption made on a hidden cell stays hidden until Show reveals both.
    captionBox_->SetVisible(IsVisible());
    // Laid out with its back in place, so the box draws the back and the words at once rather
    // than at the next redraw of the screen under it.
    captionBox_->Reflow(nullptr, true);
    return 1;
}

void MediaCell::HideCaption() {
    captionBox_.reset();
}

XRect MediaCell::GetFrameRect() const {
    return XRect(GetHome(), XSize(kCellWidth + 10, kCellHeight + 30));
}

void MediaCell::SetIndex(int32_t index) {
    index_ = index;
    const XPoint home = PlaceHome(index);
    SetHome(home.x, home.y);
}

bool MediaCell::HasSpill() const {
    if (saveSound_ != 0 && GetRecordedSound()) {
        return true;
    }
    if (savePictures_ != 0) {
        for (int32_t i = 0; i < GetItemCount(); ++i) {
            // The rest picture does not count because it is never let go, and pictures already let
            // go are null.
            if (i != GetRestIndex() && GetPicture(i) != nullptr) {
                return true;
            }
        }
    }
    return false;
}

void MediaCell::SaveToCache() {
    if ((saveSound_ == 0 && savePictures_ == 0) || !HasSpill()) {
        return;
    }
    XBusyCursor busy(fw::kWaitCursor);
    XDirSpec folder;
    if (!FindCacheFolder(folder)) {
        return;
    }
    const bool made = !cacheFile_;
    if (made) {
        // The reserve gives up a fixed step before the file exists, so there is room to write it;
        // the real length is settled after the close.
        AdjustReserve(GetPane(), -kCacheReserveStep);
    }
    try {
        if (made) {
            const XString base = ResourceToXString(kTextType, kCacheNameText);
            cacheFile_ = std::make_unique<XFileSpec>(
                folder, MakeUniqueFileName(folder, base, kCacheNameLimit, XString("")));
        }
        CountingFileStream stream(*cacheFile_, kCacheType, kCacheCreator, false);
        // Pictures first, then sound: LoadFromCache reads them in this order and tests the same
        // two flags.
        if (savePictures_ != 0) {
            WritePictures(stream, true);
        }
        if (saveSound_ != 0) {
            WriteSound(stream);
        }
        stream.Close();
        const auto length = static_cast<int32_t>(stream.GetCount());
        // What the file takes from the disk comes off the reserve, so the space used stays level.
        AdjustReserve(GetPane(), made ? kCacheReserveStep - length : cacheLength_ - length);
        cacheLength_ = length;
        cacheCurrent_ = true;
    } catch (const CException &error) {
        platform::DebugLog(std::string("Rebus: a picture cell keeps its data in memory: ") +
                           error.what() + "\n");
        // With this false, ReleaseCachedData does nothing, so the memory copies stay. A failed
        // first write also forgets the file name and returns the whole step; a failed rewrite
        // keeps the name and the old length.
        cacheCurrent_ = false;
        if (made) {
            cacheFile_.reset();
            AdjustReserve(GetPane(), kCacheReserveStep);
        }
    }
}

void MediaCell::LoadFromCache() {
    if ((saveSound_ == 0 && savePictures_ == 0) || !cacheFile_ || !cacheCurrent_) {
        return;
    }
    if (!soundReleased_ && !picturesReleased_) {
        return;
    }
    XBusyCursor busy(fw::kWaitCursor);
    XDirSpec folder;
    if (!FindCacheFolder(folder)) {
        return;
    }
    try {
        XInFileStream stream(*cacheFile_, false);
        if (savePictures_ != 0) {
            // Read in place because the file leaves out the rest picture, which must survive the
            // load.
            ReadPictures(stream, true);
        }
        if (saveSound_ != 0) {
            ReadSound(stream);
        }
        // Cleared after both parts were read, so a load that throws is tried again next time.
        soundReleased_ = false;
        picturesReleased_ = false;
    } catch (const CException &error) {
        platform::DebugLog(std::string("Rebus: a picture cell's cache file cannot be read: ") +
                           error.what() + "\n");
    }
}

void MediaCell::ReleaseCachedData() {
    // Only what the cache file holds whole may go.
    if (!cacheFile_ || !cacheCurrent_) {
        return;
    }
    if (saveSound_ != 0 && GetRecordedSound()) {
        ReleaseRecordedSound();
        soundReleased_ = true;
    }
    if (savePictures_ != 0) {
        auto &pictures = Pictures();
        for (size_t i = 0; i < pictures.size(); ++i) {
            if (static_cast<int32_t>(i) != GetRestIndex() && pictures[i]) {
                pictures[i].reset();
                picturesReleased_ = true;
            }
        }
    }
}

void MediaCell::DeleteCache() {
    if (cacheFile_ && XFileSpec::Exists(*cacheFile_)) {
        XFileSpec::Delete(*cacheFile_);
        // Returns exactly what SaveToCache last charged for this file.
        AdjustReserve(GetPane(), cacheLength_);
    }
    cacheFile_.reset();
    cacheLength_ = 0;
    cacheCurrent_ = false;
}
