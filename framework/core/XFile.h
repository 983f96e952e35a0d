#pragma once
// The framework's file: a named file opened in one of three modes, with reads that must return
// the full count, writes, seeks and asynchronous reads.
//
// The file keeps its own position and reads and writes at explicit offsets, so a reader thread
// never shares a position with the main thread: an asynchronous read captures where it starts,
// reads on its own thread through an XFileReader that shares the open descriptor (it stays
// readable even if the file is closed meanwhile), and the file's position is moved past the
// data at once, where the read will leave it.
//
// Long reads and seeks on the main thread keep a streamed sound fed: before and after each, the
// sound device is serviced when more than 50 ms have passed since its last service.
//
// Open modes: 0 read; 1 write; any other read and write. Modes other than 0 create a missing
// file and never empty an existing one (its old length stays until SetLength changes it).

#include "framework/core/XCompletionFunctor.h"
#include "framework/core/XFileSpec.h"
#include "framework/core/XString.h"
#include "platform/FileHandle.h"

#include <cstdint>
#include <memory>
#include <string>

class XPostedCallback;

// What the file code asks of the sound device: when it was last serviced, and to service it.
// The shell installs the application's device with XFile::SetSoundService.
class XFileSoundService {
public:
    virtual ~XFileSoundService() = default;
    virtual uint32_t LastServiceTime() const = 0;
    virtual void Service() = 0;
};

// A positioned reader on an open file: reads at an offset without touching any position, and
// may be used from any thread. Reading fewer bytes than asked fails with CFileException
// cause 14 after the bytes that were there have been copied.
class XFileReader {
public:
    XFileReader(std::shared_ptr<platform::FileHandle> handle, std::string path)
        : handle_(std::move(handle)), path_(std::move(path)) {}

    // Reads exactly `count` bytes at `offset` and returns `count`; a count of 0 reads nothing,
    // a negative one throws CFileException cause 1.
    int32_t ReadAt(int64_t offset, void *buffer, int32_t count) const;
    // Reads up to `count` bytes at `offset` and returns how many there were.
    int32_t ReadSomeAt(int64_t offset, void *buffer, int32_t count) const;
    int64_t GetLength() const;
    const std::string &GetPath() const { return path_; }

private:
    std::shared_ptr<platform::FileHandle> handle_;
    std::string path_;
};

class XFile {
public:
    enum Mode : int32_t { kRead = 0, kWrite = 1, kReadWrite = 2 };
    enum Origin : int32_t { kFromStart = 0, kFromEnd = 1, kFromCurrent = 2 };

    // A closed file on the path. Paths are found on disk whatever the case of their names.
    explicit XFile(const XFileSpec &fileSpec);
    XFile(const XDirSpec &folder, const XString &name);
    virtual ~XFile();
    XFile(const XFile &) = delete;
    XFile &operator=(const XFile &) = delete;

    // Length in bytes: of the open file, or of the file on disk by its path when closed
    // (CFileException cause 2 when there is none).
    virtual int64_t GetLength();
    virtual void SetLength(int64_t length);
    // Opens in the mode; on failure throws CFileException with the system's cause and the file
    // stays closed.
    virtual void Open(int32_t mode);
    // The type and the creator are four-character codes this platform does not store.
    virtual void OpenTyped(uint32_t type, uint32_t creator, int32_t mode);
    // Closes; never throws.
    virtual void Close();
    virtual int64_t GetPosition();
    // Origin 0 from the start, 1 from the end, any other value from the current position.
    // Returns the new position; a position before the start fails with cause 9.
    virtual int64_t Seek(int32_t origin, int64_t offset);
    // Reads exactly `count` bytes; fewer fails with CFileException cause 14, leaving the bytes
    // that were read in the buffer and the position after them. Counts of 0 or less read
    // nothing.
    virtual void Read(void *buffer, int32_t count);
    // Writes `count` bytes (counts of 0 or less write nothing); a short write fails with
    // cause 13 (disk full).
    virtual void Write(const void *buffer, int32_t count);
    // Forces what was written onto the disk.
    void Flush();

    // Asynchronous reads: the caller's buffer must stay valid until the completion has run.
    // From `offset`, calling `function` on the reader thread.
    virtual void ReadRangeAsync(void *buffer, int64_t offset, int32_t count,
                                ZWinBufComplete::Function function, void *user);
    // From the current position, calling `completion` when done.
    virtual void ReadAsync(void *buffer, int32_t count,
                           std::unique_ptr<XCompletionFunctor> completion);
    // From the current position, then posts `callback` to the main thread's queue; with no
    // callback, a posted command 'ASRD' for the command target current at this moment.
    virtual void ReadAsyncAndPost(void *buffer, int32_t count, XPostedCallback *callback);

    bool IsOpen() const { return handle_ != nullptr; }
    const XFileSpec &GetSpec() const { return spec_; }
    // The path on this system's disk, found whatever the case of its names (for an open file,
    // where it was found when it was opened).
    std::string NativePath() const;
    // A reader sharing this open file's descriptor (what reader threads read through).
    XFileReader GetReader() const;

    // Installs the sound device the file code keeps fed (null for none); returns the previous.
    static XFileSoundService *SetSoundService(XFileSoundService *service);
    // Services the sound device when more than 50 ms have passed since its last service.
    static void ServiceSound();

private:
    void RequireOpen() const;

    XFileSpec spec_;
    std::shared_ptr<platform::FileHandle> handle_;
    // The path the open file was found at: looked up once, at Open, not at every read.
    std::string openPath_;
    int64_t position_ = 0;
};

// The command a read posts when it was given no callback of its own.
inline constexpr int32_t kAsyncReadDoneCommand = ('A' << 24) | ('S' << 16) | ('R' << 8) | 'D';
