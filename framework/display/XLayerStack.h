#pragma once
// The layer stack a module hangs under its pane: a background layer without a picture, a static
// layer and, on top, an animation layer that holds the screen buffer. The standard stack and the
// text engine's differ only in the kind of that top layer, and a module that draws its background
// its own way (the Stadium tints cells of it) only in the bottom one, so the makers of both are
// parameters.

#include "framework/core/MFrameworkServices.h"

class XBackgroundLayer;
class XLayer;

// Makes the top layer of a module's stack over `below`, which it comes to own.
using XTopLayerMaker = XAnimationLayer *(*)(XLayerPane &pane, XLayer *below);

// Makes the bottom layer of a module's stack, without a picture and with nothing above yet.
using XBackgroundLayerMaker = XBackgroundLayer *(*)();
// The standard stack's bottom: a plain background layer.
XBackgroundLayer *NewPlainBackgroundLayer();

// The stack, with the makers' layers at the bottom and on top, hung under the pane; empty layers
// without a pane.
XModuleLayers BuildLayerStack(XLayerPane *pane, XTopLayerMaker makeTop,
                              XBackgroundLayerMaker makeBackground = NewPlainBackgroundLayer);
// The standard stack's top: a plain animation layer holding the screen buffer.
XAnimationLayer *NewScreenAnimationLayer(XLayerPane &pane, XLayer *below);
