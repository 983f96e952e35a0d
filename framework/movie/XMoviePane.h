#pragma once
// XMoviePane: a pane that shows a movie (an XPaneMovie) at its own place in the window, and
// owns it from SetMovie until the next SetMovie or its own end. Streamed as a plain pane under
// 'MovP'; a pane read from a stream has no movie until one is set.

#include "framework/core/XReanimator.h"
#include "framework/display/XBasicPane.h"

#include <memory>

class XPaneMovie;

class XMoviePane : public XBasicPane {
public:
    static constexpr uint32_t kClassCode = MakeFourCharCode("MovP");

    XMoviePane(uint32_t id, XPane *parent, const XRect &bounds);
    explicit XMoviePane(XInStream *stream);
    // Deletes the movie first.
    ~XMoviePane() override;

    uint32_t GetClassCode() const override { return kClassCode; }
    // Moves the movie to the pane's new place too.
    void SetBounds(const XRect &bounds, bool redraw) override;

    // Deletes the old movie and keeps the new one; with the movie's style bit 0 the pane takes
    // the movie's size.
    virtual void SetMovie(XPaneMovie *movie);
    // Rewinds and plays when there is a movie and it is not playing.
    virtual void Play();
    virtual int32_t IsPlaying();
    virtual void Stop();
    // Stops and rewinds when the movie is not playing.
    virtual void Rewind();
    // 1 started, 2 stopped.
    virtual void OnMovieEvent(int32_t event);

    XPaneMovie *GetMovie() const { return movie_.get(); }

    // Installs the stream creators of 'MovP' and 'AMov' with the stock classes.
    static void InstallStockClasses();

private:
    std::unique_ptr<XPaneMovie> movie_;
};

// XAutoMoviePane: a movie pane that shows only while its movie plays. Made by its constructor
// it starts hidden; read from a stream ('AMov') it keeps the stream's visibility.
class XAutoMoviePane : public XMoviePane {
public:
    static constexpr uint32_t kClassCode = MakeFourCharCode("AMov");

    XAutoMoviePane(uint32_t id, XPane *parent, const XRect &bounds);
    explicit XAutoMoviePane(XInStream *stream);

    uint32_t GetClassCode() const override { return kClassCode; }
    void OnMovieEvent(int32_t event) override;
};

class MoviePaneClassCreatorFunctor final : public ClassCreatorFunctor {
public:
    std::unique_ptr<XStreamable> Create(XInStream *stream) override;
};

class AutoMoviePaneClassCreatorFunctor final : public ClassCreatorFunctor {
public:
    std::unique_ptr<XStreamable> Create(XInStream *stream) override;
};
