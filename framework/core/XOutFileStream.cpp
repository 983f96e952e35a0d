#include "framework/core/XOutFileStream.h"

#include "platform/FileSystem.h"

#include <exception>

XOutFileStream::XOutFileStream(const XDirSpec &folder, const XString &name, uint32_t type,
                               uint32_t creator, bool raw)
    : XOutFileStream(XFileSpec(folder, name), type, creator, raw) {}

XOutFileStream::XOutFileStream(const XFileSpec &fileSpec, uint32_t, uint32_t, bool raw)
    : XOutStream(raw), uncaught_(std::uncaught_exceptions()) {
    const XString &path = fileSpec.GetPath();
    target_ = platform::ResolvePath(std::string_view(path.GetData(), path.GetLength())).string();
    int err = 0;
    tempPath_ = platform::FileHandle::CreateSibling(target_, err);
    if (tempPath_.empty()) {
        throw CFileException(CFileException::CauseFromErrno(err), target_);
    }
    try {
        file_ = std::make_unique<XFile>(XFileSpec(XString(tempPath_.c_str())));
        file_->Open(XFile::kWrite);
    } catch (...) {
        Discard();
        throw;
    }
}

XOutFileStream::~XOutFileStream() {
    if (file_ == nullptr) {
        return;
    }
    if (failed_ || std::uncaught_exceptions() > uncaught_) {
        Discard();
        return;
    }
    try {
        Close();
    } catch (...) {
        // Close has removed the new file; the old one is as it was.
    }
}

void XOutFileStream::Close() {
    if (file_ == nullptr) {
        return;
    }
    if (failed_) {
        Discard();
        throw CFileException(CFileException::generic, target_,
                             "The file was not saved because a write failed: " + target_);
    }
    try {
        // The bytes must be on the disk before the new file takes the old one's name.
        file_->Flush();
    } catch (...) {
        Discard();
        throw;
    }
    file_.reset();
    if (const int err = platform::FileHandle::Replace(tempPath_, target_); err != 0) {
        Discard();
        throw CFileException(CFileException::CauseFromErrno(err), target_);
    }
    tempPath_.clear();
}

void XOutFileStream::WriteBytes(const void *buffer, int32_t count) {
    if (file_ == nullptr) {
        throw CFileException(CFileException::invalidFile, target_,
                             "The stream is already closed: " + target_);
    }
    try {
        file_->Write(buffer, count);
    } catch (...) {
        failed_ = true;
        throw;
    }
}

void XOutFileStream::Discard() {
    file_.reset();
    if (!tempPath_.empty()) {
        platform::FileHandle::Remove(tempPath_);
        tempPath_.clear();
    }
}
