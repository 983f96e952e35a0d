#pragma once
// Whole-file reads with a size limit, and whole-file writes that never leave a half-written file
// behind.
//
// Written bytes go to a fresh temporary file in the target's own folder, which is flushed to the
// disk and then renamed over the target. A rename within one file system is atomic, so a reader
// (or the next start after a crash, a power cut or a full disk) sees either the old file whole
// or the new one whole, never a mixture. A failed write removes its temporary file and leaves
// the old file exactly as it was.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class ReadStatus { ok, missing, unreadable };

// Reads the whole of `path` into `bytes`. `missing` when nothing of that name exists;
// `unreadable` for a folder, a file larger than `maxBytes`, or one that can't be read (then
// callers that would rewrite the file must refuse, so that it is never replaced by less).
ReadStatus ReadWholeFile(const std::filesystem::path &path, size_t maxBytes, std::string &bytes);

// Replaces (or creates) `path` with `bytes`. The folder must exist. An existing file keeps its
// permission bits. Throws CFileException, with the cause taken from the system error, when any
// step fails; the old file is then untouched.
void WriteFileAtomically(const std::filesystem::path &path, std::string_view bytes);

// Test hook: called with the temporary file's path after it is complete and flushed, just before
// the rename. A hook that throws stands for a crash at that moment. Pass an empty function to
// remove it.
void SetAtomicWriteHookForTesting(std::function<void(const std::filesystem::path &)> hook);

} // namespace platform
