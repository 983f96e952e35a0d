#pragma once
// Whole-file reads with a size limit, and whole-file writes that never leave a half-written file
// behind (through AtomicFile, which says how).

#include "platform/AtomicFile.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

enum class ReadStatus { ok, missing, unreadable };

// Reads the whole of `path` into `bytes`. `missing` when nothing of that name exists;
// `unreadable` for a folder, a file larger than `maxBytes`, or one that can't be read (then
// callers that would rewrite the file must refuse, so that it is never replaced by less).
ReadStatus ReadWholeFile(const std::filesystem::path &path, size_t maxBytes, std::string &bytes);

// Replaces (or creates) `path` with `bytes` through one AtomicFile. The folder must exist. An
// existing file keeps its permission bits. Throws CFileException, with the cause taken from the
// system error, when any step fails; the old file is then untouched.
void WriteFileAtomically(const std::filesystem::path &path, std::string_view bytes);

} // namespace platform
