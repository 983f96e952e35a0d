/*
 * Tests reads that run on a worker thread and report back when done. The first half feeds the
 * reader a scripted stream to check chunk sizes, failures and cancelling; the second goes through
 * XFile with a real file. A completion either runs directly on the worker or is posted and runs
 * when the main thread calls RunPostedCallbacks. Buffers and completion records belong to the test
 * and must stay alive until WaitForPendingReads or CancelPendingReads has returned.
 */
#include "framework/core/ZReadStreamThread.h"

#include "framework/core/XCmdTarget.h"
#include "framework/core/XFile.h"
#include "framework/core/XPostedCallback.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

using testsupport::TempDirTest;

namespace {

// A raw stream of `size` bytes whose value is their offset's low byte; records each read's
// count and can fail after a number of reads or stop at a gate.
class ScriptedStream : public XInStream {
public:
    // The log lives outside the stream because the stream is handed over to the reader, while the
    // test still needs the record afterwards.
    struct Log {
        std::mutex mutex;
        std::vector<int32_t> reads;
    };

    ScriptedStream(Log &log, int32_t size, int failAfter = -1)
        : XInStream(true), log_(log), size_(size), failAfter_(failAfter) {}

    // This hook runs on the reading thread before the log is locked, so a hook that blocks does
    // not hold up anyone who needs the log.
    std::function<void()> beforeRead;

    bool AtEnd() override { return position_ >= size_; }
    int32_t GetPosition() override { return position_; }
    void SetPosition(int32_t p) override { position_ = p; }

protected:
    void ReadBytes(void *buffer, int32_t count) override {
        if (beforeRead) {
            beforeRead();
        }
        {
            std::lock_guard lock(log_.mutex);
            // The check comes before the entry is made, so a failing read is neither logged nor
            // moves the position. A limit of 1 lets one read through and fails the second; a
            // negative limit never fails.
            if (failAfter_ >= 0 && static_cast<int>(log_.reads.size()) >= failAfter_) {
                throw CFileException(CFileException::hardIO);
            }
            log_.reads.push_back(count);
        }
        auto *out = static_cast<uint8_t *>(buffer);
        for (int32_t i = 0; i < count; ++i) {
            // The value depends only on the position, so a chunk stored at the wrong place in the
            // buffer can show up.
            out[i] = static_cast<uint8_t>(position_ + i);
        }
        position_ += count;
    }

private:
    Log &log_;
    int32_t size_;
    int failAfter_;
    int32_t position_ = 0;
};

// The count starts at -1 to tell "never called" from a completion with 0 bytes. The thread id is a
// plain field, so it may only be read once the wait for the reader is over.
struct Completion {
    std::atomic<int> calls{0};
    std::atomic<int32_t> count{-1};
    std::atomic<char *> reached{nullptr};
    std::thread::id thread;
};

void Record(char *reached, int32_t count, void *user) {
    // The user pointer comes back unchanged from the place where the read was started, so it must
    // point to a Completion that is still alive.
    auto *c = static_cast<Completion *>(user);
    c->thread = std::this_thread::get_id();
    c->reached = reached;
    c->count = count;
    ++c->calls;
}

void StartScripted(std::unique_ptr<ScriptedStream> stream, std::vector<char> &buffer,
                   Completion &done) {
    // The stream and the completion object change owner here, but the buffer is passed as a bare
    // pointer and must not be resized or destroyed while the read runs.
    ZReadStreamThread::Start(std::move(stream), buffer.data(), static_cast<int32_t>(buffer.size()),
                             std::make_unique<ZWinBufComplete>(&Record, &done));
}

} // namespace

TEST(ZReadStreamThreadTest, ReadsInChunksOfAtMost0x4000) {
    ScriptedStream::Log log;
    std::vector<char> buffer(0x9000);
    Completion done;
    StartScripted(std::make_unique<ScriptedStream>(log, 0x9000), buffer, done);
    ZReadStreamThread::WaitForPendingReads();

    // 0x9000 bytes split into two full chunks and a rest: 0x4000 + 0x4000 + 0x1000.
    EXPECT_EQ(log.reads, (std::vector<int32_t>{0x4000, 0x4000, 0x1000}));
    EXPECT_EQ(done.calls, 1);
    EXPECT_EQ(done.count, 0x9000);
    EXPECT_EQ(done.reached, buffer.data() + 0x9000);
    EXPECT_NE(done.thread, std::this_thread::get_id()); // a ZWinBufComplete runs on the worker
    // Offset 0x4001 is the second byte of the second chunk, and its low byte is 0x01.
    EXPECT_EQ(static_cast<uint8_t>(buffer[0x4001]), 0x01);
    EXPECT_EQ(ZReadStreamThread::PendingReadCount(), 0);
}

TEST(ZReadStreamThreadTest, ReadOfNothingStillCompletes) {
    ScriptedStream::Log log;
    std::vector<char> buffer;
    Completion done;
    // With a size of 0 the stream is never read, but the caller must still be told that the read
    // is over.
    StartScripted(std::make_unique<ScriptedStream>(log, 0), buffer, done);
    ZReadStreamThread::WaitForPendingReads();
    EXPECT_TRUE(log.reads.empty());
    EXPECT_EQ(done.calls, 1);
    EXPECT_EQ(done.count, 0);
}

TEST(ZReadStreamThreadTest, FailedReadCompletesWithWhatWasRead) {
    ScriptedStream::Log log;
    std::vector<char> buffer(0x9000);
    Completion done;
    // The first chunk of 0x4000 succeeds and the second throws. The failure shows only in the
    // smaller count; the completion is still called once.
    StartScripted(std::make_unique<ScriptedStream>(log, 0x9000, 1), buffer, done);
    ZReadStreamThread::WaitForPendingReads();
    EXPECT_EQ(done.calls, 1);
    EXPECT_EQ(done.count, 0x4000);
}

TEST(ZReadStreamThreadTest, CancelStopsWorkersWithoutTheirCompletion) {
    ScriptedStream::Log log;
    std::vector<char> buffer(0x9000);
    Completion done;

    std::mutex gateMutex;
    std::condition_variable gate;
    bool open = false;
    bool reading = false;
    auto stream = std::make_unique<ScriptedStream>(log, 0x9000);
    stream->beforeRead = [&] {
        std::unique_lock lock(gateMutex);
        reading = true;
        gate.notify_all();
        // The wait releases the mutex while the worker is held here, which is what lets the opener
        // see the reading flag and later set the open one.
        gate.wait(lock, [&] { return open; });
    };
    StartScripted(std::move(stream), buffer, done);

    // Open the gate only once the cancel is under way, so the worker sees it after its chunk.
    std::thread opener([&] {
        {
            // The inner block gives the mutex back before the opener starts waiting for the
            // cancel.
            std::unique_lock lock(gateMutex);
            gate.wait(lock, [&] { return reading; });
        }
        EXPECT_TRUE(testsupport::WaitUntil([] { return ZReadStreamThread::IsCancelling(); }));
        std::lock_guard lock(gateMutex);
        open = true;
        gate.notify_all();
    });
    // The cancel is under way only during this call, and the worker cannot leave its read until
    // the gate opens, so the gate has to be opened from another thread.
    ZReadStreamThread::CancelPendingReads();
    opener.join();

    EXPECT_EQ(ZReadStreamThread::PendingReadCount(), 0);
    // The chunk in progress was allowed to finish; the cancel was noticed before the next one, and
    // the completion was dropped.
    EXPECT_EQ(log.reads.size(), 1u);
    EXPECT_EQ(done.calls, 0);
    EXPECT_FALSE(ZReadStreamThread::IsCancelling());
}

namespace {

class AsyncReadTest : public TempDirTest {
protected:
    void SetUp() override {
        std::string bytes(0xA000, '\0');
        for (size_t i = 0; i < bytes.size(); ++i) {
            // Each byte is its offset times 7, cut to 8 bits. Expected repeats this formula, so
            // the two must change together.
            bytes[i] = static_cast<char>(i * 7);
        }
        path_ = tempDir_.Write("big.dat", bytes);
        file_ = std::make_unique<XFile>(XFileSpec(XString(path_.c_str())));
        file_->Open(XFile::kRead);
    }
    void TearDown() override {
        // A reader posts its completion when it is done, so waiting must come first. Running the
        // callbacks afterwards keeps them from turning up in a later test.
        ZReadStreamThread::WaitForPendingReads();
        RunPostedCallbacks();
    }

    static char Expected(size_t offset) { return static_cast<char>(offset * 7); }

    std::string path_;
    std::unique_ptr<XFile> file_;
};

class MarkCallback : public XPostedCallback {
public:
    explicit MarkCallback(std::thread::id *ranOn) : ranOn_(ranOn) {}
    // The thread is written through a pointer to a variable of the test, so the result can be read
    // without touching the callback object after it has run.
    void Execute() override { *ranOn_ = std::this_thread::get_id(); }

private:
    std::thread::id *ranOn_;
};

class RecordingTarget : public XCmdTarget {
public:
    std::vector<int32_t> commands;
    int CanBeTarget() override { return 1; }
    // Returning 1 reports the command as handled here.
    int HandleCommand(int32_t command, XCmdTarget *) override {
        commands.push_back(command);
        return 1;
    }
};

} // namespace

TEST_F(AsyncReadTest, PostedCompletionRunsOnTheMainThread) {
    std::vector<char> buffer(0x9000);
    std::thread::id ranOn;
    file_->Seek(XFile::kFromStart, 0x100);
    file_->ReadAsyncAndPost(buffer.data(), 0x9000, new MarkCallback(&ranOn));
    // 0x100 + 0x9000 = 0x9100, reached at once whether or not the worker has read anything yet.
    EXPECT_EQ(file_->GetPosition(), 0x9100); // the position is already after the data

    ZReadStreamThread::WaitForPendingReads();
    // A default thread id stands for no thread, so the callback has not run although the read is
    // finished.
    EXPECT_EQ(ranOn, std::thread::id()); // posted, not yet run
    EXPECT_EQ(RunPostedCallbacks(), 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    // These are the first byte, the first byte of the second chunk and the last byte.
    for (size_t i : {size_t{0}, size_t{0x4000}, size_t{0x8FFF}}) {
        EXPECT_EQ(buffer[i], Expected(0x100 + i)) << i;
    }
}

TEST_F(AsyncReadTest, WithoutACallbackPostsAsrdToTheTargetCurrentAtTheStart) {
    RecordingTarget first;
    RecordingTarget second;
    ASSERT_EQ(XCmdTarget::SwitchTarget(&first), 1);
    std::vector<char> buffer(16);
    file_->ReadAsyncAndPost(buffer.data(), 16, nullptr);
    // The target changes while the read may still be running. The command must go to the one that
    // was current when the read was started, not when it finished.
    ASSERT_EQ(XCmdTarget::SwitchTarget(&second), 1);
    ZReadStreamThread::WaitForPendingReads();
    RunPostedCallbacks();
    EXPECT_EQ(first.commands, (std::vector<int32_t>{kAsyncReadDoneCommand}));
    EXPECT_TRUE(second.commands.empty());
    // Both targets are locals, so none may remain current when the test ends.
    XCmdTarget::SwitchTarget(nullptr);
}

TEST_F(AsyncReadTest, RangedReadCompletesOnTheReaderWithItsOwnPosition) {
    std::vector<char> buffer(0x5000);
    Completion done;
    file_->ReadRangeAsync(buffer.data(), 0x2000, 0x5000, &Record, &done);
    // The main thread goes on with the file while the worker reads.
    char c = 0;
    // Moving the file position here must not disturb the worker, which needs a position of its own
    // for the range.
    file_->Seek(XFile::kFromStart, 3);
    file_->Read(&c, 1);
    EXPECT_EQ(c, Expected(3));
    ZReadStreamThread::WaitForPendingReads();
    EXPECT_EQ(done.count, 0x5000);
    EXPECT_NE(done.thread, std::this_thread::get_id());
    EXPECT_EQ(buffer[0], Expected(0x2000));
    // The last byte lies at file offset 0x2000 + 0x4FFF = 0x6FFF.
    EXPECT_EQ(buffer[0x4FFF], Expected(0x6FFF));
}

TEST_F(AsyncReadTest, ReadPastTheEndCompletesWithWhatThereWas) {
    std::vector<char> buffer(0x2000);
    Completion done;
    file_->ReadRangeAsync(buffer.data(), 0x9000, 0x2000, &Record, &done);
    // The range would end at 0xB000, but the file has 0xA000 bytes, so the position stops at its
    // end.
    EXPECT_EQ(file_->GetPosition(), 0xA000);
    ZReadStreamThread::WaitForPendingReads();
    EXPECT_EQ(done.calls, 1);
    EXPECT_EQ(done.count, 0); // the one chunk of 0x2000 ran short
}

TEST_F(AsyncReadTest, ClosingTheFileDoesNotPullTheFileFromUnderTheReader) {
    std::vector<char> buffer(0x9000);
    Completion done;
    file_->ReadRangeAsync(buffer.data(), 0, 0x9000, &Record, &done);
    // The file object may go while the read is pending; the full count below shows that the reader
    // does not depend on it.
    file_.reset();
    ZReadStreamThread::WaitForPendingReads();
    EXPECT_EQ(done.count, 0x9000);
    EXPECT_EQ(buffer[0x8FFF], Expected(0x8FFF));
}
