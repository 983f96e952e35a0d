#pragma once
// The templates of the adult options' Users and Grow Slides pages and of the dialogs they run:
// the user name dialogs (add 1113, rename 1118), the remove question (1116) and the grow-slide
// topics (136).

#include "resources/DialogTemplateData.h"

#include <cstdint>
#include <span>

namespace resources {

inline constexpr uint32_t kUsersPage = 1089;
inline constexpr uint32_t kGrowPage = 1090;
inline constexpr uint32_t kAddUserDialog = 1113;
inline constexpr uint32_t kRemoveUserDialog = 1116;
inline constexpr uint32_t kRenameUserDialog = 1118;
inline constexpr uint32_t kTopicsDialog = 136;

// The template `id`, or null when these pages have none.
const DialogTemplate *FindAdultPageDialog(uint32_t id);

// Every template of the pages, for tests that walk them all.
std::span<const DialogTemplate> AdultPageDialogs();

} // namespace resources
