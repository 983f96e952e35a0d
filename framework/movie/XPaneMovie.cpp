/*
 * Builds an XMovie from a pane's window, origin and size, and relays its events to that pane.
 */
#include "framework/movie/XPaneMovie.h"

#include "framework/movie/XMoviePane.h"

// The pane is read before pane_ is set, so it must not be null. Events raised while the XMovie
// constructor runs do not reach this class's override.
XPaneMovie::XPaneMovie(const XString &fileSpec, XMoviePane *pane, uint32_t style)
    : XMovie(fileSpec, pane->GetWindow(), pane->GetWindowOrigin(),
             XSize{pane->BoundsWidth(), pane->BoundsHeight()}, style),
      pane_(pane) {}

XPaneMovie::XPaneMovie(int32_t number, XMoviePane *pane, uint32_t style)
    : XMovie(number, pane->GetWindow(), pane->GetWindowOrigin(),
             XSize{pane->BoundsWidth(), pane->BoundsHeight()}, style),
      pane_(pane) {}

int32_t XPaneMovie::OnMovieEvent(int32_t event) {
    if (pane_ != nullptr) {
        pane_->OnMovieEvent(event);
    }
    return event;
}
