#pragma once
// MShowFilesPane: the seams through which the Air Show's show files reach the file dialogs,
// the failure texts, the keyboard and the recording indicator; the pane answers them, and tests
// stand in for it.

#include "framework/core/XInFileStream.h"
#include "framework/core/XOutFileStream.h"

#include <cstdint>
#include <memory>

class XPixelMap;

class MShowFilesPane {
public:
    virtual ~MShowFilesPane() = default;

    // The save dialog with the scene's thumbnail; null when the child cancels.
    virtual std::unique_ptr<XOutFileStream> RunSave(std::unique_ptr<XPixelMap> thumbnail) = 0;
    // The open dialog; null when the child cancels.
    virtual std::unique_ptr<XInFileStream> RunOpen() = 0;
    // Shows a file dialog's text for a failure to save or open.
    virtual void ShowFileFailure(int32_t textId) = 0;
    virtual bool IsAltKeyDown() const = 0;
    // The recording indicator shows whether the schedule is full.
    virtual void SetScheduleFull(int32_t full) = 0;
};
