#pragma once
// The game's message boxes, apart from the application object so that its dialogs can show one
// without including the application.

#include "framework/core/XString.h"

#include <cstdint>

// A message box through the host: icon by `kind` (0 stop, 1 information, 2 exclamation,
// 3 question; any other none), OK alone unless `flags` is 2, which adds Cancel. True when OK
// was chosen; false without a host.
bool ShowAlert(int32_t kind, int32_t flags, const XString &text);

// A message box as ShowAlert shows it, holding the language text `textId` (its markup not
// parsed); a text that is missing shows the text engine's "Couldn't find text resource #" line.
bool ShowTextAlert(int32_t kind, int32_t flags, int32_t textId);
