#pragma once
// CTextModule: the module base of every activity and of the island. It gives its pane what the
// text engine needs, in a fixed order as the module opens:
//   - BuildLayers: the subclass's CreatePane makes the pane (and calls SetPane, which makes it
//     the current pane); then a background layer (a subclass may give its own kind), a static
//     layer and, on top, a text animation layer are stacked under it;
//   - Initialize (the module is the current command target by then): the palette copy is
//     refilled; with a pane, its font list and the module's focus group are made, the pane
//     learns its layers and group, and the pane becomes the current command target, so keys
//     reach it before the module.
// Stop deletes the focus group while the pane still lives; closing then deletes the pane with
// the top pane.

#include "framework/core/XModule.h"
#include "framework/display/XLayerStack.h"

#include <cstdint>
#include <memory>

class CTextBoxGroup;
class CTextLayerPane;

class CTextModule : public XModule {
public:
    CTextModule(XWindow *window, int32_t moduleNumber);
    ~CTextModule() override;

    void BuildLayers() override;
    void Initialize() override;
    void Stop() override;

    // Keeps the pane and makes it the current pane; a subclass's CreatePane calls it right
    // after making its pane.
    void SetPane(CTextLayerPane *pane);
    CTextLayerPane *GetTextPane() const { return pane_; }
    CTextBoxGroup *GetFocusGroup() const { return focusGroup_.get(); }
    int32_t GetModuleNumber() const { return moduleNumber_; }

protected:
    // Makes the pane (CreatePane) and the stack under it, with the makers' layers on top and at
    // the bottom.
    void BuildLayersWith(XTopLayerMaker makeTop,
                         XBackgroundLayerMaker makeBackground = NewPlainBackgroundLayer);
    // The text engine's top layer, for a module that changes only the bottom of the stack.
    static XAnimationLayer *NewTextAnimationLayer(XLayerPane &pane, XLayer *below);

private:
    CTextLayerPane *pane_ = nullptr;
    std::unique_ptr<CTextBoxGroup> focusGroup_;
    int32_t moduleNumber_;
};
