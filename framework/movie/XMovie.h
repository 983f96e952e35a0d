#pragma once
// XMovie: a video clip shown in a framework window. The player is chosen by the file's
// extension: ".avi" a CMciAvi, ".mov" a WQTMovie (both play through FFmpeg); any other name is
// refused with CFileException (generic). An open that fails throws what ThrowMciError throws.
//
// OnMovieEvent hears 1 when the movie starts playing and 2 when it stops; XPaneMovie passes
// them to its pane.

#include "framework/core/XDirSpec.h"
#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"
#include "framework/core/XSize.h"
#include "framework/core/XString.h"

#include <cstdint>
#include <memory>

class WMovieBase;
class XWindow;

class XMovie {
public:
    // `window` null: the main movie window.
    XMovie(const XString &fileSpec, XWindow *window, const XPoint &position, const XSize &size,
           uint32_t style);
    // The file "%d.avi" in the movie folder.
    XMovie(int32_t number, XWindow *window, const XPoint &position, const XSize &size,
           uint32_t style);
    virtual ~XMovie();

    XMovie(const XMovie &) = delete;
    XMovie &operator=(const XMovie &) = delete;

    // Plays unless it plays already; 0 or the player's error.
    virtual int32_t Play();
    virtual void Stop();
    virtual int32_t IsPlaying();
    virtual void Rewind();
    virtual int32_t OnMovieEvent(int32_t event) { return event; }

    XRect GetBounds() const;
    XSize GetSize() const;
    void SetPosition(const XPoint &point);
    uint32_t GetStyle() const { return style_; }
    WMovieBase *GetPlayer() const { return player_.get(); }

    static void SetMovieFolder(const XDirSpec &folder);
    static const XDirSpec &GetMovieFolder();
    // The file a numbered movie opens: "%d.avi" in the movie folder.
    static XString NumberedFileName(int32_t number);
    // 1 for ".avi", 2 for ".mov" (any letter case), 0 for anything else.
    static int32_t PlayerKindFor(const XString &fileSpec);

private:
    void OpenFile(const XString &fileSpec, XWindow *window, const XPoint &position,
                  const XSize &size);

    uint32_t style_;
    std::unique_ptr<WMovieBase> player_;
};
