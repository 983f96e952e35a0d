#pragma once
// CMciAvi: the movie player that plays a clip inside the program's window, at a position and
// size of the window, drawn by ZMoviePlayback. It registers in the movie window registry while
// it is open (MovieRegistry.h) and reports to its owner and to the sound device:
//
//   0 opened, 1 closed, 2 about to play, 3 play failed, 4 playing, 5 stopped.
//
// A movie of style 8 (its own palette) also blackens the view at 0, 3 and 5.
// At 2 the program's sound device is deactivated, so the card is the movie's; at 1 (the close)
// it is activated again; at 4 the owner hears OnMovieEvent(1), at 5 OnMovieEvent(2). A movie
// that plays to its end stops through an MCI notification posted to its window (successful,
// the device id), which the window hands back through the registry.
//
// Events reach the owner on the main thread, from the calls themselves or from the loop.

#include "framework/movie/WMovieBase.h"
#include "framework/movie/ZMoviePlayback.h"

#include <cstdint>
#include <string>

class XMovie;
class XWindow;

inline constexpr int32_t kMovieOpened = 0;
inline constexpr int32_t kMovieClosed = 1;
inline constexpr int32_t kMovieAboutToPlay = 2;
inline constexpr int32_t kMoviePlayFailed = 3;
inline constexpr int32_t kMoviePlaying = 4;
inline constexpr int32_t kMovieStopped = 5;

// XMovie styles: the pane takes the movie's size; the movie keeps its own palette.
inline constexpr uint32_t kMovieStyleSizePane = 1;
inline constexpr uint32_t kMovieStyleOwnPalette = 8;

class CMciAvi : public WMovieBase {
public:
    // Opens the file in the window (null: the main movie window) and takes the size (a zero
    // width or height: the clip's own size). An open failure throws (ThrowMciError).
    CMciAvi(const std::string &fileName, XWindow *parent, const XPoint &position, const XSize &size,
            uint32_t style, XMovie *owner, bool autoDelete);
    // Closes, with the closed notice.
    ~CMciAvi() override;

    XRect GetBounds() const override { return XRect(0, 0, size_.width, size_.height); }
    XSize GetSize() const override { return size_; }
    // Moves the picture too while it plays.
    void SetPosition(int32_t x, int32_t y) override;
    int32_t IsPlaying() const override { return playing_ ? 1 : 0; }
    int32_t Play() override { return PlayAt(0); }
    void Stop() override;
    void Rewind() override;

    // Closes what was open, then opens the file; 0 or the MCI error.
    int32_t Open(XWindow *parent, const std::string &fileName);
    void Close();
    // Plays at the kept position and size; a non-zero palette mode replaces the kept one.
    int32_t PlayAt(int32_t paletteMode);
    int32_t PlayIn(const XPoint &position, const XSize &size, int32_t paletteMode);
    virtual void Notify(int32_t event);
    // WM_DESTROY closes; WM_PAINT draws the frame again; an MCI notification for this device
    // (successful, superseded or failure) while playing ends the play (5). Aborted changes
    // nothing.
    void OnParentMessage(uint32_t message, uint32_t wParam, int32_t lParam);

    uint16_t GetDeviceId() const { return device_; }
    XWindow *GetParent() const { return parent_; }
    XPoint GetPosition() const { return position_; }
    int32_t GetPaletteMode() const { return paletteMode_; }
    uint32_t GetStyle() const { return style_; }
    ZMoviePlayback &GetPlayback() { return playback_; }

protected:
    // For players that fail gently (no throw): nothing open yet.
    CMciAvi(uint32_t style, XMovie *owner, bool autoDelete);

private:
    // A movie with its own palette (style 8) puts the view to black when it opens, and again
    // when it stops or fails, after which the view is repainted in the game's colours.
    void PaintViewBlack(bool repaint);
    // Stops without deleting an auto-deleting player; whether it was playing.
    bool StopPlaying();
    // The end of the clip, from the playback: posts the MCI notification to the window.
    void PostEndOfPlay();

    ZMoviePlayback playback_;
    bool autoDelete_;
    uint16_t device_ = 0;
    XWindow *parent_ = nullptr;
    bool playing_ = false;
    int32_t paletteMode_ = 3;
    XPoint position_;
    XSize size_;
    uint32_t style_;
    XMovie *owner_;
    // Set while the destructor runs, so a close does not delete the player twice.
    bool dying_ = false;
};

// The window movies go to when their creator names none (the shell sets the program's).
void SetMainMovieWindow(XWindow *window);
XWindow *GetMainMovieWindow();
