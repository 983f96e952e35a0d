#pragma once
// The game's dialog templates: the about box (1002), the system information dialog (1015), the
// adult options' preferences page (1088) and single-switch options (1117). The shell's later
// dialogs add theirs here.

#include "resources/DialogTemplateData.h"

#include <cstdint>
#include <span>

namespace resources {

inline constexpr uint32_t kAboutDialog = 1002;
inline constexpr uint32_t kSysInfoDialog = 1015;
inline constexpr uint32_t kPrefsPageDialog = 1088;
inline constexpr uint32_t kScanOptionsDialog = 1117;

// The template `id`, or null when the game has none.
const DialogTemplate *FindGameDialog(uint32_t id);

// Every game template, for tests that walk them all.
std::span<const DialogTemplate> GameDialogs();

} // namespace resources
