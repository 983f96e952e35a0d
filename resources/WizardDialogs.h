#pragma once
// register's dialog templates: the main dialog (102), the wizard's eleven pages (104, 106, 108,
// 110, 112, 114, 116, 118, 119, 121, 130), the message dialog (127) and the cancel
// confirmation (129).

#include "resources/DialogTemplateData.h"

#include <cstdint>
#include <span>

namespace resources {

// The template `id`, or null when register's wizard has none.
const DialogTemplate *FindWizardDialog(uint32_t id);

// Every wizard template, for tests that walk them all.
std::span<const DialogTemplate> WizardDialogs();

} // namespace resources
