/*
 * Collects the output in an atomic file and decides at the end whether it replaces the target. A
 * null file_ means closed: Close becomes a no-op and WriteBytes throws.
 */
#include "framework/core/XOutFileStream.h"

#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"

#include <exception>

XOutFileStream::XOutFileStream(const XDirSpec &folder, const XString &name, uint32_t type,
                               uint32_t creator, bool raw)
    : XOutFileStream(XFileSpec(folder, name), type, creator, raw) {}

XOutFileStream::XOutFileStream(const XFileSpec &fileSpec, uint32_t, uint32_t, bool raw)
    : XOutStream(raw), uncaught_(std::uncaught_exceptions()) {
    const XString &path = fileSpec.GetPath();
    target_ = platform::ResolvePath(std::string_view(path.GetData(), path.GetLength())).string();
    file_ = std::make_unique<platform::AtomicFile>(target_);
}

XOutFileStream::~XOutFileStream() {
    if (file_ == nullptr) {
        return;
    }
    // Compares with the count taken at construction, so a stream created during unwinding can
    // still commit: 1 then and 1 now commits, 2 now discards.
    if (failed_ || std::uncaught_exceptions() > uncaught_) {
        file_.reset(); // the old file stays
        return;
    }
    try {
        Close();
    } catch (...) {
        // The commit has removed the new file; the old one is as it was.
    }
}

void XOutFileStream::Close() {
    if (file_ == nullptr) {
        return;
    }
    // Moving the file out first marks the stream closed whether or not the commit succeeds, and
    // the local destroys it on every way out.
    const std::unique_ptr<platform::AtomicFile> file = std::move(file_);
    if (failed_) {
        throw CFileException(CFileException::generic, target_,
                             "The file was not saved because a write failed: " + target_);
    }
    file->Commit();
}

void XOutFileStream::WriteBytes(const void *buffer, int32_t count) {
    if (file_ == nullptr) {
        throw CFileException(CFileException::invalidFile, target_,
                             "The stream is already closed: " + target_);
    }
    if (count <= 0) {
        return;
    }
    try {
        file_->Write(buffer, static_cast<size_t>(count));
    } catch (...) {
        // Remembered because a caller may catch the exception and go on; neither Close nor the
        // destructor will then commit.
        failed_ = true;
        throw;
    }
}
