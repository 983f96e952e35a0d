#pragma once
// CAVIPlay: plays one clip centred in the program's window and tells one global listener
// (ZAVIPlayCallback) what happens: the play mode as it changes (526 "MCI_MODE_PLAY" when it
// starts, 525 "MCI_MODE_STOP" when it stops, by request or at the end), the milliseconds
// played every 250 ms while it plays, and its size when a clip is opened (it then centres
// itself again). The splash plays the logo clip with it and ends when it hears STOP.
//
// Notifications come through the posted-callback queue on the main thread, never from inside
// a call, so a listener may delete the player. Unlike the system's player, a clip that cannot
// be opened or played answers 0 (and the error text goes to OnError), so a waiting caller can
// give up instead of waiting for a stop that never comes.
//
// Results: 1 success, 0 failure. "Idle" means not playing (a paused player is idle).

#include "framework/core/XRect.h"
#include "framework/movie/ZMoviePlayback.h"

#include <cstdint>
#include <memory>
#include <string>

class XWindow;

class ZAVIPlayCallback {
public:
    virtual ~ZAVIPlayCallback() = default;
    virtual void OnError(const std::string &) {}
    virtual void OnModeChange(const std::string &, int32_t) {}
    virtual void OnPosition(int32_t) {}
    virtual void OnMedia(const std::string &) {}
    virtual void OnSize(XWindow *) {}
    virtual void OnUserInterrupt() {}
};

class CAVIPlay {
public:
    // In the main movie window (CMciAvi.h).
    static std::unique_ptr<CAVIPlay> CreateAVIPlay();
    explicit CAVIPlay(XWindow *window);
    // Stops and closes the clip.
    ~CAVIPlay();

    CAVIPlay(const CAVIPlay &) = delete;
    CAVIPlay &operator=(const CAVIPlay &) = delete;

    // Stops and rewinds what plays, then opens the file (not playing it); both flags 0.
    int32_t Open(const std::string &fileName);
    int32_t Stop();
    int32_t Pause();
    // From the start.
    int32_t Play();
    int32_t PlayFromHere();
    int32_t SeekStart();
    int32_t SeekEnd();
    int32_t CanPlay() const { return playback_.IsOpen() ? 1 : 0; }
    XRect GetWindowRect() const { return windowRect_; }
    void SetWindowRect(const XRect &rect);
    // Centres the kept rectangle in the window.
    void CenterWindow();
    // Our player always has its window: false.
    bool IsClosed() const { return false; }
    bool IsPlaying() const { return playing_; }
    bool IsPaused() const { return paused_; }
    int32_t GetLength() const { return length_; }
    int32_t GetElapsed() const { return elapsed_; }
    const std::string &GetErrorText() const { return errorText_; }
    ZMoviePlayback &GetPlayback() { return playback_; }

    static void SetCallback(ZAVIPlayCallback *callback);
    static ZAVIPlayCallback *GetCallback();

    // Mode notifications as the player's window receives them: on STOP the length is read and
    // both flags cleared, on PLAY the start is stamped; then the listener hears the mode.
    void OnNotifyMode(int32_t mode);
    void OnNotifyPosition();
    void OnNotifySize();
    void OnNotifyError(const std::string &text);

private:
    void PostMode(int32_t mode);
    bool StartPlaying();

    ZMoviePlayback playback_;
    XWindow *window_;
    bool playing_ = false;
    bool paused_ = false;
    std::string errorText_;
    int32_t elapsed_ = 0;
    uint32_t startStamp_ = 0;
    uint32_t lastPosition_ = 0;
    int32_t length_ = 0;
    XRect windowRect_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
