#pragma once
// The display layer's part of what the application and the modules ask of the layers above the
// core (MFrameworkServices), added to the media layer's: the wait cursor around a module's
// opening and closing, the window's top pane and its client size, and the window's command
// chain into the module, and the module's standard layer stack. Installing it also installs the
// stock pane classes ('Pane', 'LarP', 'PnDg') with the object registry.

#include "framework/media/XMediaServices.h"

#include <memory>
#include <vector>

class XCursorSaver;

class XDisplayServices : public XMediaServices {
public:
    XDisplayServices();
    ~XDisplayServices() override;

    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void AttachWindow(XWindow *window, XCmdTarget *target) override;
    bool GetClientSize(XWindow *window, XSize *size) override;
    XTopPane *NewTopPane(XWindow *window, const XRect &bounds) override;
    void DestroyTopPane(XWindow *window, XTopPane *pane) override;
    // A background layer without a picture, a static layer and the animation layer, which
    // holds the screen buffer, hung under the pane.
    XModuleLayers BuildStandardLayers(XLayerPane *pane) override;
    void FlushDamage(XAnimationLayer *layer) override;

private:
    std::vector<std::unique_ptr<XCursorSaver>> waitCursors_;
};
