#pragma once
// The animation layer that the activity services' dialogs and pop-ups are drawn on: the current
// module's, else the current pane's; none without either.

class XAnimationLayer;

XAnimationLayer *GetCurrentAnimationLayer();
