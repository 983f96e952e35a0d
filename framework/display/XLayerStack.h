#pragma once
// The layer stack a module hangs under its pane: a background layer without a picture, a static
// layer and, on top, an animation layer that holds the screen buffer. The standard stack and the
// text engine's differ only in the kind of that top layer, so the maker of it is a parameter.

#include "framework/core/MFrameworkServices.h"

class XLayer;

// Makes the top layer of a module's stack over `below`, which it comes to own.
using XTopLayerMaker = XAnimationLayer *(*)(XLayerPane &pane, XLayer *below);

// The stack, with the maker's layer on top, hung under the pane; empty layers without a pane.
XModuleLayers BuildLayerStack(XLayerPane *pane, XTopLayerMaker makeTop);
// The standard stack's top: a plain animation layer holding the screen buffer.
XAnimationLayer *NewScreenAnimationLayer(XLayerPane &pane, XLayer *below);
