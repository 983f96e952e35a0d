#pragma once
// What the Stadium's guide asks of the pane it opens over: to set its controls again when the
// guide opens or closes (they lock while it shows), and to read a page aloud through the
// pane's action queue.

#include <cstdint>

class MStadiumGuidePane {
public:
    virtual ~MStadiumGuidePane() = default;

    virtual void UpdateControls() = 0;
    // Plays a media sequence; a done command other than 'none' makes the queue wait for it.
    virtual void PlayMedia(int32_t mediaId, int32_t doneCommand) = 0;
};
