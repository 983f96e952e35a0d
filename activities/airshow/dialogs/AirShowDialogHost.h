#pragma once
// AirShowDialogHost: what the Air Show dialogs ask of the pane they stand on besides its layer:
// its tool-tip manager (none while tips are off), the next hint, the help buttons, the
// schedule's highlights and the guide's spoken check messages.

#include <cstdint>

class CToolTipManager;

class AirShowDialogHost {
public:
    virtual ~AirShowDialogHost() = default;

    virtual CToolTipManager *GetToolTips() = 0;
    virtual void ShowNextHint() = 0;
    virtual void ShowHelpButtons(bool show) = 0;
    virtual void ClearScheduleHighlights() = 0;
    virtual void SayEvent(int32_t messageId, int32_t plane, int32_t value) = 0;
};
