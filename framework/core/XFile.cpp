/*
 * Reads and writes an open file at explicit offsets, while XFile keeps the position itself and
 * moves it after each transfer. Open resolves the path and fills the shared handle that later
 * operations need; without it they throw through RequireOpen, except that GetLength falls back to
 * the path on disk. Blocking and asynchronous reads both go through an XFileReader, which holds
 * its own share of the handle. System error numbers become CFileException causes in ThrowErrno.
 */
#include "framework/core/XFile.h"

#include "framework/core/XCmdTarget.h"
#include "framework/core/XInFileStream.h"
#include "framework/core/XPostedCmd.h"
#include "framework/core/ZReadStreamThread.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace {

std::atomic<XFileSoundService *> gSoundService{nullptr};

// How long a streamed sound may go unserviced while the main thread reads.
constexpr uint32_t kSoundServiceInterval = 50;

[[noreturn]] void ThrowErrno(int err, const std::string &path) {
    // A folder or a FIFO where a file should be gets a message that says so; the class
    // library's cause for both ("access denied") would send a person looking at permissions.
    const std::string why = platform::FileHandle::DescribeSpecial(err);
    if (!why.empty()) {
        throw CFileException(CFileException::CauseFromErrno(err), path, path + ": " + why);
    }
    throw CFileException(CFileException::CauseFromErrno(err), path);
}

// A negative count is a size that went wrong upstream (cut to 32 bits, say); reading nothing
// and reporting success would pass zeros off as data.
[[noreturn]] void ThrowNegativeCount(int32_t count, const std::string &path) {
    throw CFileException(CFileException::generic, path,
                         path + ": a read of " + std::to_string(count) + " bytes");
}

} // namespace

// Leaves a short count to the caller: ReadAt and XFile::Read turn it into endOfFile, each after
// the bytes that were there have been copied.
int32_t XFileReader::ReadSomeAt(int64_t offset, void *buffer, int32_t count) const {
    if (count <= 0) {
        return 0;
    }
    if (offset < 0) {
        throw CFileException(CFileException::badSeek, path_);
    }
    int err = 0;
    const int64_t got = handle_->ReadAt(offset, buffer, static_cast<size_t>(count), err);
    if (got < 0) {
        ThrowErrno(err, path_);
    }
    return static_cast<int32_t>(got);
}

int32_t XFileReader::ReadAt(int64_t offset, void *buffer, int32_t count) const {
    // Tested before ReadSomeAt, which answers 0 for a negative count; the comparison below would
    // then report end of file instead of a bad size.
    if (count < 0) {
        ThrowNegativeCount(count, path_);
    }
    const int32_t got = ReadSomeAt(offset, buffer, count);
    if (got != count) {
        throw CFileException(CFileException::endOfFile, path_);
    }
    return got;
}

int64_t XFileReader::GetLength() const {
    int err = 0;
    const int64_t length = handle_->Length(err);
    if (length < 0) {
        ThrowErrno(err, path_);
    }
    return length;
}

XFile::XFile(const XFileSpec &fileSpec) : spec_(fileSpec) {}

XFile::XFile(const XDirSpec &folder, const XString &name) : spec_(folder, name) {}

XFile::~XFile() {
    Close();
}

std::string XFile::NativePath() const {
    // An open file answers with the path found at Open; a closed one is looked up again on each
    // call.
    if (handle_ != nullptr) {
        return openPath_;
    }
    const XString &path = spec_.GetPath();
    return platform::ResolvePath(std::string_view(path.GetData(), path.GetLength())).string();
}

void XFile::RequireOpen() const {
    if (!IsOpen()) {
        throw CFileException(CFileException::invalidFile, NativePath(),
                             "The file is not open: " + NativePath());
    }
}

XFileSoundService *XFile::SetSoundService(XFileSoundService *service) {
    return gSoundService.exchange(service);
}

void XFile::ServiceSound() {
    // Loaded once, so the null test and the calls use the same pointer even if SetSoundService
    // swaps it in between.
    XFileSoundService *service = gSoundService.load();
    if (service != nullptr &&
        platform::TickCount() - service->LastServiceTime() > kSoundServiceInterval) {
        service->Service();
    }
}

int64_t XFile::GetLength() {
    if (IsOpen()) {
        return GetReader().GetLength();
    }
    int err = 0;
    const int64_t length = platform::FileHandle::LengthOf(NativePath(), err);
    if (length < 0) {
        ThrowErrno(err, NativePath());
    }
    return length;
}

void XFile::SetLength(int64_t length) {
    RequireOpen();
    if (const int err = handle_->SetLength(length); err != 0) {
        ThrowErrno(err, NativePath());
    }
}

void XFile::Open(int32_t mode) {
    // Closing first clears handle_, so NativePath below looks the path up afresh instead of
    // returning the one from the previous open. It also means a failed open leaves the file
    // closed.
    Close();
    using Access = platform::FileHandle::Access;
    const Access access =
        mode == kRead ? Access::read : (mode == kWrite ? Access::write : Access::readWrite);
    int err = 0;
    std::string path = NativePath();
    auto handle = platform::FileHandle::Open(path, access, mode != kRead, err);
    if (handle == nullptr) {
        ThrowErrno(err, path);
    }
    // The members are set only once the handle exists, so a throw above leaves the closed state
    // made by Close.
    handle_ = std::move(handle);
    openPath_ = std::move(path);
    position_ = 0;
}

void XFile::OpenTyped(uint32_t, uint32_t, int32_t mode) {
    Open(mode);
}

void XFile::Close() {
    // Gives up only this object's share of the handle. A reader made by GetReader keeps the
    // descriptor open until it is destroyed too.
    handle_.reset();
    openPath_.clear();
    position_ = 0;
}

int64_t XFile::GetPosition() {
    return position_;
}

// Only computes and stores a position; the handle is not moved. With a length of 100, origin 1 and
// offset -10 give 90, while offset -101 gives -1 and throws with the old position kept. A target
// past the end is accepted.
int64_t XFile::Seek(int32_t origin, int64_t offset) {
    RequireOpen();
    ServiceSound();
    int64_t base = position_;
    if (origin == kFromStart) {
        base = 0;
    } else if (origin == kFromEnd) {
        // This call is virtual, so a subclass that overrides GetLength also decides where the end
        // lies.
        base = GetLength();
    }
    const int64_t target = base + offset;
    if (target < 0) {
        throw CFileException(CFileException::badSeek, NativePath());
    }
    position_ = target;
    ServiceSound();
    return position_;
}

void XFile::Read(void *buffer, int32_t count) {
    RequireOpen();
    ServiceSound();
    if (count > 0) {
        const int32_t got = GetReader().ReadSomeAt(position_, buffer, count);
        // Moved before the check, so a caller that catches the exception stands after the bytes it
        // received. Reading 20 bytes at position 90 of a 100-byte file copies 10, sets the
        // position to 100 and then throws.
        position_ += got;
        if (got != count) {
            throw CFileException(CFileException::endOfFile, NativePath());
        }
    }
    ServiceSound();
}

void XFile::Write(const void *buffer, int32_t count) {
    RequireOpen();
    if (count <= 0) {
        return;
    }
    int err = 0;
    const int64_t wrote = handle_->WriteAt(position_, buffer, static_cast<size_t>(count), err);
    if (wrote < 0) {
        ThrowErrno(err, NativePath());
    }
    // Counts the bytes that were written before a short write is reported: 30 out of 50 move the
    // position by 30, and then diskFull is thrown.
    position_ += wrote;
    if (wrote != count) {
        throw CFileException(CFileException::diskFull, NativePath());
    }
}

void XFile::Flush() {
    RequireOpen();
    if (const int err = handle_->Flush(); err != 0) {
        ThrowErrno(err, NativePath());
    }
}

XFileReader XFile::GetReader() const {
    RequireOpen();
    // The reader takes a copy of the path along with the handle, so its errors can still name the
    // file after Close has cleared openPath_.
    return XFileReader(handle_, openPath_);
}

void XFile::ReadRangeAsync(void *buffer, int64_t offset, int32_t count,
                           ZWinBufComplete::Function function, void *user) {
    // Moves the file's own position, so a later Read continues after this range and not where the
    // file stood before the call.
    Seek(kFromStart, offset);
    ReadAsync(buffer, count, std::make_unique<ZWinBufComplete>(function, user));
}

void XFile::ReadAsync(void *buffer, int32_t count, std::unique_ptr<XCompletionFunctor> completion) {
    ServiceSound();
    RequireOpen();
    // Captured before position_ moves on below; the stream is given this offset and its own
    // reader.
    const int64_t start = position_;
    auto stream = std::make_unique<XInFileStream>(GetReader(), start);
    // The read leaves the position after the data it will read, as a blocking read would.
    const int64_t available = std::max<int64_t>(GetLength() - start, 0);
    // From 90 in a 100-byte file, a count of 20 moves the position to 100, not 110. A start past
    // the end has 0 available and stays put, and a negative count moves nothing.
    position_ = start + std::min<int64_t>(std::max(count, 0), available);
    ZReadStreamThread::Start(std::move(stream), static_cast<char *>(buffer), count,
                             std::move(completion));
}

void XFile::ReadAsyncAndPost(void *buffer, int32_t count, XPostedCallback *callback) {
    if (callback == nullptr) {
        // The current target is taken here, at the call, because another may be current by the
        // time the read finishes.
        callback = new XPostedCmd(XCmdTarget::GetCurrentTarget(), kAsyncReadDoneCommand);
    }
    ReadAsync(buffer, count, std::make_unique<XPostedCallbackFunctor>(callback));
}
