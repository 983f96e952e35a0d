/*
 * Plays a clip in a parent window under a 16-bit device id, in the manner of MCI. Open assigns the
 * id and registers the player, PlayIn starts the clip, and its end comes back as a posted
 * notification that OnParentMessage answers with Stop. Notify gathers the side effects of each
 * step: blackening the view, switching the sound and telling the owner. An auto-deleting player
 * destroys itself in Close or on a failed Open, so a caller must not touch it after a call that
 * can lead there.
 */
#include "framework/movie/CMciAvi.h"

#include "framework/core/XPostedCallback.h"
#include "framework/display/XWindow.h"
#include "framework/movie/MovieRegistry.h"
#include "framework/movie/XMovie.h"
#include "framework/sound/CSoundDevice.h"
#include "platform/DeviceContext.h"

#include <map>

namespace {

XWindow *gMainMovieWindow = nullptr;
// Every player alive by device id, so a notification posted for a player that died in the
// meantime finds nobody instead of a dangling pointer.
std::map<uint16_t, CMciAvi *> gLivePlayers;
uint16_t gLastDevice = 0;

// An id of 0 means no device, so it is skipped when the counter wraps after 65535, as are ids
// still in use. At least one id must be free for the loop to end.
uint16_t NewDeviceId() {
    do {
        ++gLastDevice;
    } while (gLastDevice == 0 || gLivePlayers.contains(gLastDevice));
    return gLastDevice;
}

// The MCI notification a finished clip sends its window.
class ZEndOfPlay final : public XPostedCallback {
public:
    ZEndOfPlay(XWindow *window, uint16_t device) : window_(window), device_(device) {}
    void Execute() override {
        if (window_ != nullptr && FindMovie(window_, device_) != nullptr) {
            DispatchMovieMessage(window_, kMsgMciNotify, kMciNotifySuccessful, device_);
            return;
        }
        // Reached when the window is null or has no movie registered under this id. The parent
        // must still match, so a player since opened elsewhere is not stopped.
        const auto it = gLivePlayers.find(device_);
        if (it != gLivePlayers.end() && it->second->GetParent() == window_) {
            it->second->OnParentMessage(kMsgMciNotify, kMciNotifySuccessful, device_);
        }
    }

private:
    XWindow *window_;
    uint16_t device_;
};

} // namespace

void SetMainMovieWindow(XWindow *window) {
    gMainMovieWindow = window;
}

XWindow *GetMainMovieWindow() {
    return gMainMovieWindow;
}

CMciAvi::CMciAvi(uint32_t style, XMovie *owner, bool autoDelete)
    : autoDelete_(autoDelete), style_(style), owner_(owner) {
    paletteMode_ = (style & kMovieStyleOwnPalette) != 0 ? 0 : 3;
    // Stopping may delete this object and playback_ with it, so the end is posted and not handled
    // inside playback_'s own callback.
    playback_.SetEndHandler([this] { PostEndOfPlay(); });
}

// Passes false for autoDelete so that a failed Open returns its error here and does not delete an
// object under construction; the real flag is stored once the clip is open.
CMciAvi::CMciAvi(const std::string &fileName, XWindow *parent, const XPoint &position,
                 const XSize &size, uint32_t style, XMovie *owner, bool autoDelete)
    : CMciAvi(style, owner, false) {
    const int32_t error = Open(parent != nullptr ? parent : GetMainMovieWindow(), fileName);
    if (error != 0) {
        ThrowMciError(error);
    }
    autoDelete_ = autoDelete;
    position_ = position;
    size_ = size;
    // If either side is 0, the clip's own size replaces both.
    if (size_.width == 0 || size_.height == 0) {
        size_ = playback_.GetSourceSize();
    }
    playback_.SetDestination(XRect(position_, size_));
}

CMciAvi::~CMciAvi() {
    // Keeps Close from deleting the object a second time.
    dying_ = true;
    Close();
}

void CMciAvi::SetPosition(int32_t x, int32_t y) {
    position_ = XPoint{x, y};
    playback_.SetDestination(XRect(position_, size_));
}

int32_t CMciAvi::Open(XWindow *parent, const std::string &fileName) {
    Close();
    const int32_t error = playback_.Open(fileName);
    if (error != 0) {
        // After this the object is gone, so the caller may use only the returned error.
        if (autoDelete_ && !dying_) {
            delete this;
        }
        return error;
    }
    parent_ = parent;
    device_ = NewDeviceId();
    gLivePlayers[device_] = this;
    playback_.SetWindow(parent_);
    RegisterMovie(this);
    Notify(kMovieOpened);
    return 0;
}

void CMciAvi::Close() {
    // With no device open there is nothing to undo, so a repeated Close sends no event and deletes
    // nothing.
    if (device_ == 0) {
        parent_ = nullptr;
        return;
    }
    // Not Stop, which would call Close again for an auto-deleting player.
    StopPlaying();
    playback_.Close();
    UnregisterMovie(this);
    gLivePlayers.erase(device_);
    device_ = 0;
    parent_ = nullptr;
    Notify(kMovieClosed);
    // Has to stay last, since no member exists afterwards.
    if (autoDelete_ && !dying_) {
        dying_ = true;
        delete this;
    }
}

int32_t CMciAvi::PlayAt(int32_t paletteMode) {
    return PlayIn(position_, size_, paletteMode);
}

int32_t CMciAvi::PlayIn(const XPoint &position, const XSize &size, int32_t paletteMode) {
    // A mode of 0 keeps the one already set.
    if (paletteMode != 0) {
        paletteMode_ = paletteMode;
    }
    if (device_ == 0) {
        Notify(kMoviePlayFailed);
        return kMciErrFileNotFound;
    }
    // All zeros leave the picture where it was last put. With position (10, 20) and size 0 by 0
    // the clip is shown there in its own size. The place is not stored, so a later PlayAt returns
    // to position_ and size_.
    if (size.width != 0 || size.height != 0 || position.x != 0 || position.y != 0) {
        XSize shown = size;
        if (shown.width == 0 || shown.height == 0) {
            shown = playback_.GetSourceSize();
        }
        playback_.SetDestination(XRect(position, shown));
    }
    // A clip that is already playing only moves: no restart and no events.
    if (playing_) {
        return 0;
    }
    Notify(kMovieAboutToPlay);
    if (!playback_.Start()) {
        // A clip played to its end starts again from its first frame.
        playback_.SeekStart();
        if (!playback_.Start()) {
            Notify(kMoviePlayFailed);
            return kMciErrUnsupported;
        }
    }
    // Set before the owner is told, so that a Stop from the owner's handler takes effect.
    playing_ = true;
    Notify(kMoviePlaying);
    return 0;
}

// Returns true only when it ended a running clip, which is how Stop decides whether to close an
// auto-deleting player. playing_ is cleared before the notification, so a Stop made by the owner
// meanwhile does not report the end twice.
bool CMciAvi::StopPlaying() {
    playback_.Stop();
    if (!playing_) {
        return false;
    }
    playing_ = false;
    Notify(kMovieStopped);
    return true;
}

void CMciAvi::Stop() {
    if (device_ == 0) {
        return;
    }
    if (StopPlaying() && autoDelete_ && !dying_) {
        Close();
    }
}

void CMciAvi::Rewind() {
    Stop();
    if (device_ != 0) {
        playback_.SeekStart();
    }
}

void CMciAvi::PaintViewBlack(bool repaint) {
    XWindow *view = GetMainMovieWindow() != nullptr ? GetMainMovieWindow() : parent_;
    if ((style_ & kMovieStyleOwnPalette) == 0 || view == nullptr) {
        return;
    }
    platform::DeviceContext *dc = view->GetDC();
    if (dc == nullptr) {
        return;
    }
    // Only devices with a colour palette report RC_PALETTE, so a true-colour display is left
    // untouched. Both outcomes go on to ReleaseDC.
    if ((dc->GetDeviceCaps(platform::RASTERCAPS) & platform::RC_PALETTE) != 0) {
        const XSize size = view->GetClientSize();
        dc->FillSolidRect(platform::IntRect{0, 0, size.width, size.height}, 0);
        if (repaint) {
            // The game's own colours come back with its next paint.
            view->Invalidate(true);
        }
    }
    view->ReleaseDC(dc);
}

void CMciAvi::Notify(int32_t event) {
    switch (event) {
    case kMovieOpened:
        PaintViewBlack(false);
        break;
    case kMoviePlayFailed:
        PaintViewBlack(true);
        break;
    case kMovieClosed:
        // Sound comes back when the clip is closed, not when it stops.
        SetSoundActive(GetCurrentSoundDevice(), 1);
        break;
    case kMovieAboutToPlay:
        SetSoundActive(GetCurrentSoundDevice(), 0);
        break;
    case kMoviePlaying:
        if (owner_ != nullptr) {
            owner_->OnMovieEvent(1);
        }
        break;
    case kMovieStopped:
        PaintViewBlack(true);
        // StopPlaying and Stop carry on after this call, so the owner must not delete the player
        // from inside it.
        if (owner_ != nullptr) {
            owner_->OnMovieEvent(2);
        }
        break;
    default:
        break;
    }
}

void CMciAvi::OnParentMessage(uint32_t message, uint32_t wParam, int32_t lParam) {
    if (message == kMsgDestroy) {
        // The parent is going away, so the clip must let go of its window pointer now.
        Close();
        return;
    }
    if (message == kMsgPaint) {
        playback_.Redraw();
        return;
    }
    // Drops notices for other devices, and a late end notice for a clip that was already stopped
    // by request.
    if (message != kMsgMciNotify || static_cast<uint16_t>(lParam) != device_ || !playing_) {
        return;
    }
    // MCI's fourth result, aborted, is not acted on.
    if (wParam == kMciNotifySuccessful || wParam == kMciNotifySuperseded ||
        wParam == kMciNotifyFailure) {
        CMciAvi::Stop();
    }
}

// The notice takes the window and id as they are now. Close zeroes device_ and the next Open takes
// a new id, so a notice left from an earlier clip does not match the new one.
void CMciAvi::PostEndOfPlay() {
    (new ZEndOfPlay(parent_, device_))->Post();
}
