/*
 * Plays a clip through playback_ and turns its own calls, and the playback's end and poll
 * handlers, into notices for one listener shared by all players. The calls change the flags at
 * once; the listener hears later, when the posted notice runs one of the OnNotify methods. Those
 * methods also keep the length, the time stamps and the elapsed time, so these values lag behind
 * the calls.
 */
#include "framework/movie/CAVIPlay.h"

#include "framework/display/XWindow.h"
#include "framework/movie/CMciAvi.h"
#include "framework/movie/MovieRegistry.h"
#include "framework/sound/ZPostedNotice.h"
#include "platform/Clock.h"

namespace {

// Not owned. It is read when a notice runs, not when it is sent, so a listener must be replaced or
// cleared before it is destroyed.
ZAVIPlayCallback *gCallback = nullptr;
constexpr uint32_t kPositionPeriodMs = 250;

} // namespace

std::unique_ptr<CAVIPlay> CAVIPlay::CreateAVIPlay() {
    return std::make_unique<CAVIPlay>(GetMainMovieWindow());
}

CAVIPlay::CAVIPlay(XWindow *window) : window_(window) {
    playback_.SetWindow(window_);
    playback_.SetEndHandler([this] {
        // A clip that stopped before its first frame (refused, or its decoder gone) says why.
        if (playback_.GetLastFrameIndex() < 0 && !playback_.GetError().empty()) {
            errorText_ = playback_.GetError().substr(0, 255);
            // The notice carries its own copy, as errorText_ may hold a later error by the time it
            // runs.
            const std::string text = errorText_;
            ZPostedNotice::Send(life_, [this, text] { OnNotifyError(text); });
        }
        // The flags stay as they are here; they are cleared when this notice reaches OnNotifyMode.
        PostMode(kMciModeStop);
    });
    playback_.SetPollHandler([this](int32_t) {
        const uint32_t now = platform::TickCount();
        // The signed difference stays right when the tick count wraps: from 4294967096 to 100 it
        // is 300, so a notice is due. Taking now as the new mark, not the old mark plus 250,
        // avoids a burst of notices after a long gap.
        if (static_cast<int32_t>(now - lastPosition_) >= static_cast<int32_t>(kPositionPeriodMs)) {
            lastPosition_ = now;
            ZPostedNotice::Send(life_, [this] { OnNotifyPosition(); });
        }
    });
}

CAVIPlay::~CAVIPlay() {
    playback_.Stop();
    playback_.Close();
}

void CAVIPlay::SetCallback(ZAVIPlayCallback *callback) {
    gCallback = callback;
}

ZAVIPlayCallback *CAVIPlay::GetCallback() {
    return gCallback;
}

int32_t CAVIPlay::Open(const std::string &fileName) {
    // Stopping first posts STOP for the old clip ahead of any notice about the new one.
    if (playing_) {
        Stop();
        playback_.SeekStart();
    }
    const int32_t error = playback_.Open(fileName);
    if (error != 0) {
        errorText_ = playback_.GetError().substr(0, 255);
        const std::string text = errorText_;
        ZPostedNotice::Send(life_, [this, text] { OnNotifyError(text); });
        return 0;
    }
    playing_ = paused_ = false;
    const XSize size = playback_.GetSourceSize();
    // CenterWindow only shifts this rectangle, so it must have the new clip's size first. After a
    // failed open the old rectangle stays.
    windowRect_ = XRect(XPoint{0, 0}, size);
    ZPostedNotice::Send(life_, [this] { OnNotifySize(); });
    // The picture goes where the size notice will centre it.
    CenterWindow();
    return 1;
}

int32_t CAVIPlay::Stop() {
    if (playing_) {
        playback_.Stop();
        playing_ = paused_ = false;
        PostMode(kMciModeStop);
    }
    return 1;
}

int32_t CAVIPlay::Pause() {
    if (!playing_) {
        return 0;
    }
    Stop();
    // Set after Stop, which clears both flags. The listener hears a pause as STOP.
    paused_ = true;
    return 1;
}

int32_t CAVIPlay::Play() {
    if (playing_) {
        Stop();
    }
    playback_.SeekStart();
    return StartPlaying() ? 1 : 0;
}

int32_t CAVIPlay::PlayFromHere() {
    if (playing_) {
        Stop();
    }
    return StartPlaying() ? 1 : 0;
}

bool CAVIPlay::StartPlaying() {
    if (!playback_.Start()) {
        // A clip whose first frame was refused says why, as a failed open does.
        errorText_ = playback_.GetError().substr(0, 255);
        if (errorText_.empty()) {
            errorText_ = "the movie is at its end";
        }
        return false;
    }
    playing_ = true;
    paused_ = false;
    PostMode(kMciModePlay);
    return true;
}

int32_t CAVIPlay::SeekStart() {
    if (!playback_.IsOpen()) {
        return 0;
    }
    playback_.SeekStart();
    return 1;
}

int32_t CAVIPlay::SeekEnd() {
    if (!playback_.IsOpen()) {
        return 0;
    }
    playback_.SeekEnd();
    return 1;
}

void CAVIPlay::SetWindowRect(const XRect &rect) {
    windowRect_ = rect;
    playback_.SetDestination(rect);
    playback_.Redraw();
}

void CAVIPlay::CenterWindow() {
    XSize client{640, 480};
    if (window_ != nullptr) {
        client = window_->GetClientSize();
    }
    // Moves the rectangle's middle onto the client area's middle. A 320 by 240 clip at (0, 0) in
    // 640 by 480 shifts by 320 - 160 = 160 and 240 - 120 = 120. Once centred, the shift is 0, so
    // repeated calls do no harm.
    const int32_t dx = client.width / 2 - (windowRect_.left + windowRect_.right) / 2;
    const int32_t dy = client.height / 2 - (windowRect_.top + windowRect_.bottom) / 2;
    SetWindowRect(XRect(windowRect_.left + dx, windowRect_.top + dy, windowRect_.right + dx,
                        windowRect_.bottom + dy));
}

void CAVIPlay::PostMode(int32_t mode) {
    ZPostedNotice::Send(life_, [this, mode] { OnNotifyMode(mode); });
}

void CAVIPlay::OnNotifyMode(int32_t mode) {
    if (mode == kMciModeStop) {
        length_ = playback_.GetLengthMs();
        playing_ = paused_ = false;
    } else if (mode == kMciModePlay) {
        // Time counts from this notice, also after PlayFromHere, so elapsed_ is the time since the
        // last start and not the place in the clip. Stamping lastPosition_ too puts the first
        // position notice a full period later.
        startStamp_ = platform::TickCount();
        lastPosition_ = startStamp_;
    }
    // The listener comes last because it may delete the player; no member may be touched after
    // this call.
    if (gCallback != nullptr) {
        gCallback->OnModeChange(MciModeName(mode), mode);
    }
}

void CAVIPlay::OnNotifyPosition() {
    elapsed_ = static_cast<int32_t>(platform::TickCount() - startStamp_);
    if (gCallback != nullptr) {
        gCallback->OnPosition(elapsed_);
    }
}

void CAVIPlay::OnNotifySize() {
    // Centred again before the listener hears, so it can read the final rectangle.
    CenterWindow();
    if (gCallback != nullptr) {
        gCallback->OnSize(window_);
    }
}

void CAVIPlay::OnNotifyError(const std::string &text) {
    if (gCallback != nullptr) {
        gCallback->OnError(text);
    }
}
