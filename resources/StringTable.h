#pragma once
// The program's string table: texts keyed by the ids the code uses (the framework's own from
// 30000 up). Modules add their rows to the table in StringTable.cpp.

#include <cstdint>

namespace resources {

// The text of string `id`, or null when the table has no such string.
const char *FindString(uint32_t id);

} // namespace resources
