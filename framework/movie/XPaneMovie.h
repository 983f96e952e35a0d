#pragma once
// XPaneMovie: the XMovie made for a movie pane: it opens at the pane's place in the pane's
// window, with the pane's size, and tells the pane when it starts (1) and stops (2).

#include "framework/movie/XMovie.h"

class XMoviePane;

class XPaneMovie : public XMovie {
public:
    XPaneMovie(const XString &fileSpec, XMoviePane *pane, uint32_t style);
    XPaneMovie(int32_t number, XMoviePane *pane, uint32_t style);

    int32_t OnMovieEvent(int32_t event) override;
    XMoviePane *GetPane() const { return pane_; }

private:
    XMoviePane *pane_;
};
