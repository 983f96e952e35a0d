/*
 * Ties a movie to a pane: the pane owns it, moves it along and forwards play, stop and rewind.
 * Events come back through OnMovieEvent, which does nothing in the plain pane and switches
 * visibility in the auto pane. The functors at the end let the stream reader build both kinds.
 */
#include "framework/movie/XMoviePane.h"

#include "framework/movie/CMciAvi.h"
#include "framework/movie/XPaneMovie.h"

XMoviePane::XMoviePane(uint32_t id, XPane *parent, const XRect &bounds)
    : XBasicPane(id, parent, bounds) {}

XMoviePane::XMoviePane(XInStream *stream) : XBasicPane(stream) {}

XMoviePane::~XMoviePane() {
    movie_.reset();
}

void XMoviePane::SetBounds(const XRect &bounds, bool redraw) {
    XBasicPane::SetBounds(bounds, redraw);
    if (movie_) {
        // Must follow the base call, so that the origin read here is the pane's new one. Only the
        // position is passed on; the movie keeps its size.
        movie_->SetPosition(GetWindowOrigin());
    }
}

void XMoviePane::SetMovie(XPaneMovie *movie) {
    // The old movie is deleted here, after the new one has been built by the caller. Null leaves
    // the pane empty. Do not pass the movie already held, as reset would delete it.
    movie_.reset(movie);
    // Tests one bit, so style 9 (1 + 8) resizes the pane and style 8 does not.
    if (movie_ && (movie_->GetStyle() & kMovieStyleSizePane) != 0) {
        const XSize size = movie_->GetSize();
        SetSize(XPoint{size.width, size.height}, true);
    }
}

void XMoviePane::Play() {
    if (movie_ && movie_->IsPlaying() == 0) {
        movie_->Rewind();
        movie_->Play();
    }
}

int32_t XMoviePane::IsPlaying() {
    return movie_ ? movie_->IsPlaying() : 0;
}

void XMoviePane::Stop() {
    if (movie_ && movie_->IsPlaying() != 0) {
        movie_->Stop();
    }
}

void XMoviePane::Rewind() {
    if (movie_ && movie_->IsPlaying() == 0) {
        movie_->Stop();
        movie_->Rewind();
    }
}

void XMoviePane::OnMovieEvent(int32_t) {}

void XMoviePane::InstallStockClasses() {
    // Must run before a stream holding either class code is read through these creators.
    XReanimator::SetStandardCreator(kClassCode, [] {
        return std::unique_ptr<ClassCreatorFunctor>(new MoviePaneClassCreatorFunctor);
    });
    XReanimator::SetStandardCreator(XAutoMoviePane::kClassCode, [] {
        return std::unique_ptr<ClassCreatorFunctor>(new AutoMoviePaneClassCreatorFunctor);
    });
}

XAutoMoviePane::XAutoMoviePane(uint32_t id, XPane *parent, const XRect &bounds)
    : XMoviePane(id, parent, bounds) {
    Hide();
}

XAutoMoviePane::XAutoMoviePane(XInStream *stream) : XMoviePane(stream) {}

// Events other than 1 and 2 leave the visibility as it is.
void XAutoMoviePane::OnMovieEvent(int32_t event) {
    if (event == 1) {
        Show();
    } else if (event == 2) {
        Hide();
    }
    XMoviePane::OnMovieEvent(event);
}

std::unique_ptr<XStreamable> MoviePaneClassCreatorFunctor::Create(XInStream *stream) {
    return std::make_unique<XMoviePane>(stream);
}

std::unique_ptr<XStreamable> AutoMoviePaneClassCreatorFunctor::Create(XInStream *stream) {
    return std::make_unique<XAutoMoviePane>(stream);
}
