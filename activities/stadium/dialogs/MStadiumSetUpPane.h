#pragma once
// What the Stadium's set-ups (samples, saving and opening) ask of the pane: to show what was
// read (the kind's stadium, the grid, the step count, the controls) and to run the file dialogs.

#include <cstdint>
#include <memory>

class XInStream;
class XOutFileStream;
class XPixelMap;

class MStadiumSetUpPane {
public:
    virtual ~MStadiumSetUpPane() = default;

    virtual void UpdateControls() = 0;
    virtual void ShowKindBackground() = 0;
    virtual void RefreshAll() = 0;
    // The odometer shows the model's step count again.
    virtual void ShowStepCount() = 0;
    // The file dialogs (the save one's stream already holds the file header; the open one's
    // stands after it); null when the child cancelled or the dialog failed.
    virtual std::unique_ptr<XOutFileStream>
    RunSetUpSaveDialog(std::unique_ptr<XPixelMap> thumbnail) = 0;
    virtual std::unique_ptr<XInStream> RunSetUpOpenDialog() = 0;
};
