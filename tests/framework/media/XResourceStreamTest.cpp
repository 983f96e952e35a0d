/*
 * Drives a resource stream through its buffer cycle: Start asks for ranged reads into free
 * buffers, a completed read fills a buffer and hands it to the consumer, and a buffer whose last
 * use is dropped becomes free for another read. ScriptedStream holds reads back until the test
 * completes them, so the state between request and completion can be examined, while Consumer
 * copies what it receives. Further tests cover looping, stopping, priming and the direct ReadLong.
 * The last one completes its reads on real threads, where a mutex guards the table of offsets that
 * the reads and the consumer share.
 */
#include "framework/media/XResourceStream.h"

#include "tests/framework/media/ResourceTestSupport.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace restest;

namespace {

// Repeats the letters 'a' to 'w' with a period of 23, which divides neither chunk size used below,
// so neighbouring chunks start on different letters. Offset 4096, for example, gives 4096 % 23 = 2
// and starts with 'c'.
std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>('a' + i % 23);
    }
    return bytes;
}

// Remembers every buffer handed on, with what it held at that moment.
class Consumer : public XBufferFilledFunctor {
public:
    struct Handed {
        XStreamBuffer *buffer;
        int32_t filled;
        bool last;
        std::string bytes;
    };
    // The bytes are copied here because the buffer can be filled again once its uses are gone; the
    // pointer alone would later show other data.
    void Call(XStreamBuffer *buffer) override {
        handed.push_back({buffer, buffer->GetFilled(), buffer->IsLast(),
                          std::string(buffer->GetBytes(), buffer->GetFilled())});
    }
    std::vector<Handed> handed;
};

// A stream whose ranged reads wait until the test completes them, in order.
class ScriptedStream : public XResourceStream {
public:
    struct Read {
        char *destination;
        int32_t offset;
        int32_t count;
        XReadRangeCompletion completion;
        void *user;
    };
    ScriptedStream(const XResource &resource, XBufferFilledFunctor *functor, int16_t buffers,
                   int32_t size, bool looping, std::string bytes)
        : XResourceStream(resource, functor, buffers, size, looping), bytes_(std::move(bytes)) {}
    // Completes what is still waiting while bytes_ and the ReadRangeAsync override exist. The loop
    // tests the queue afresh each time, since a completion may ask for a further read.
    ~ScriptedStream() override {
        while (!pending.empty()) {
            CompleteNext();
        }
    }

    void ReadRangeAsync(void *destination, int32_t offset, int32_t count,
                        XReadRangeCompletion completion, void *user) override {
        asked.push_back({offset, count});
        pending.push_back({static_cast<char *>(destination), offset, count, completion, user});
    }
    // Completes the oldest read; `shortBy` bytes fewer than asked stand for a damaged file.
    void CompleteNext(int32_t shortBy = 0) {
        // Copied and taken off the queue before the completion runs, because that call can push a
        // new read. In the looping test the third completion does so.
        Read read = pending.front();
        pending.pop_front();
        // The clamp keeps a shortBy larger than the request from turning into a huge size_t in
        // memcpy.
        const int32_t count = std::max(read.count - shortBy, 0);
        std::memcpy(read.destination, bytes_.data() + read.offset, static_cast<size_t>(count));
        read.completion(read.destination, count, read.user);
    }

    std::vector<std::pair<int32_t, int32_t>> asked;
    std::deque<Read> pending;

private:
    std::string bytes_;
};

class XResourceStreamTest : public ChainFixture {
protected:
    XResource Resource(const std::string &bytes) { return XResource(new StringResourceRef(bytes)); }
};

TEST_F(XResourceStreamTest, FillsInBufferSizedChunksAndMarksTheLast) {
    const std::string bytes = Pattern(10000);
    Consumer consumer;
    XResource resource = Resource(bytes);
    resource.GetRef()->ReleaseUser(); // the handle is its only user
    ScriptedStream stream(resource, &consumer, 3, 4096, false, bytes);
    stream.Start();
    // One Start issues a read for each of the three buffers without waiting for any to complete:
    // 10000 = 4096 + 4096 + 1808.
    EXPECT_EQ(stream.asked,
              (std::vector<std::pair<int32_t, int32_t>>{{0, 4096}, {4096, 4096}, {8192, 1808}}));
    // The end refers to what has been asked for, not to what has arrived; all three reads are
    // still pending here.
    EXPECT_TRUE(stream.AtEnd());
    EXPECT_EQ(stream.GetBuffer(2)->GetState(), XStreamBuffer::kFilling);
    while (!stream.pending.empty()) {
        stream.CompleteNext();
    }
    ASSERT_EQ(consumer.handed.size(), 3u);
    EXPECT_EQ(consumer.handed[2].filled, 1808);
    EXPECT_TRUE(consumer.handed[2].last);
    EXPECT_FALSE(consumer.handed[1].last);
    EXPECT_EQ(consumer.handed[0].bytes + consumer.handed[1].bytes + consumer.handed[2].bytes,
              bytes);
    EXPECT_EQ(stream.GetFreeCount(), 3) << "the consumer kept no use: all back";

    stream.FillBuffer(nullptr);
    EXPECT_EQ(stream.asked.size(), 3u) << "at the end a fill does nothing";
}

TEST_F(XResourceStreamTest, LoopingCompletesTheLastBufferFromTheRewindPosition) {
    const std::string bytes = Pattern(10000);
    Consumer consumer;
    XResource resource = Resource(bytes);
    resource.GetRef()->ReleaseUser();
    ScriptedStream stream(resource, &consumer, 3, 4096, true, bytes);
    stream.Start();
    // The reads complete in the order they were asked, so the first two full buffers go out before
    // the partial one.
    stream.CompleteNext();
    stream.CompleteNext();
    stream.CompleteNext(); // the 1808 bytes at the end
    ASSERT_EQ(stream.asked.size(), 4u);
    // The third buffer has 4096 - 1808 = 2288 bytes of room left, which a second read fills from
    // the rewind position, here 0. The position then stands at 2288, and the buffer counts as
    // filled only when this read is done.
    EXPECT_EQ(stream.asked[3], (std::pair<int32_t, int32_t>{0, 2288}));
    EXPECT_EQ(stream.GetPosition(), 2288);
    EXPECT_EQ(consumer.handed.size(), 2u) << "not handed on before it is full";

    stream.CompleteNext();
    ASSERT_EQ(consumer.handed.size(), 3u);
    EXPECT_EQ(consumer.handed[2].filled, 4096);
    // A looping stream has no final buffer, so the one that spans the end is not marked last.
    EXPECT_FALSE(consumer.handed[2].last);
    EXPECT_EQ(consumer.handed[2].bytes, bytes.substr(8192) + bytes.substr(0, 2288));
}

TEST_F(XResourceStreamTest, AShortReadIsHandedOnWithoutGoingRound) {
    const std::string bytes = Pattern(100);
    Consumer consumer;
    XResource resource = Resource(bytes);
    resource.GetRef()->ReleaseUser();
    ScriptedStream stream(resource, &consumer, 1, 4096, true, bytes);
    stream.Start();
    // The read asks for the whole 100 bytes and delivers 60. Coming up short, it ends the filling
    // of this buffer even though the stream loops and 4096 bytes would fit.
    stream.CompleteNext(40);
    EXPECT_EQ(stream.asked.size(), 1u);
    ASSERT_EQ(consumer.handed.size(), 1u);
    EXPECT_EQ(consumer.handed[0].filled, 60);
}

TEST_F(XResourceStreamTest, AStoppedStreamKeepsItsFilledBuffers) {
    const std::string bytes = Pattern(5000);
    Consumer consumer;
    XResource resource = Resource(bytes);
    resource.GetRef()->ReleaseUser();
    ScriptedStream stream(resource, &consumer, 2, 4096, false, bytes);
    stream.Start();
    // Both reads, of 4096 and 904 bytes, are already under way when the stream stops. A completion
    // after that still records its data but no longer calls the consumer.
    stream.Stop();
    stream.CompleteNext();
    EXPECT_TRUE(consumer.handed.empty());
    EXPECT_EQ(stream.GetBuffer(0)->GetState(), XStreamBuffer::kFilled);
    EXPECT_EQ(stream.GetBuffer(0)->GetFilled(), 4096);
    EXPECT_EQ(stream.GetBuffer(0)->GetUseCount(), 1) << "still the stream's";
    // Neither buffer is free: the first is filled and still in use, the second waits for its 904
    // bytes.
    EXPECT_EQ(stream.GetFreeCount(), 0);
}

TEST_F(XResourceStreamTest, PrimedBufferIsHandedOnFirstAndConsumerUsesHoldBuffers) {
    const std::string bytes = Pattern(6000);
    // Adds a use of its own inside Call, so a buffer stays out of the free list after the stream
    // has dropped its use.
    struct Holding : Consumer {
        void Call(XStreamBuffer *buffer) override {
            Consumer::Call(buffer);
            buffer->AddUse();
        }
    } consumer;
    XResource resource = Resource(bytes);
    resource.GetRef()->ReleaseUser();
    ScriptedStream stream(resource, &consumer, 2, 4096, false, bytes);
    // Non-zero bytes make the clearing visible. The read that Prime asks for has not completed
    // when byte 0 is checked, so the zero cannot come from the data.
    std::memset(stream.GetBuffer(0)->GetBytes(), 'z', 4096);
    stream.Prime();
    EXPECT_EQ(stream.GetBuffer(0)->GetBytes()[0], 0) << "zeroed before the fill";
    stream.CompleteNext();
    EXPECT_TRUE(consumer.handed.empty()) << "a primed buffer waits for Start";

    // Start hands on the primed buffer and asks for the rest into the second one: 6000 - 4096 =
    // 1904 bytes.
    stream.Start();
    ASSERT_EQ(consumer.handed.size(), 1u);
    EXPECT_EQ(consumer.handed[0].buffer, stream.GetBuffer(0));
    EXPECT_EQ(stream.asked.back(), (std::pair<int32_t, int32_t>{4096, 1904}));
    stream.CompleteNext();
    ASSERT_EQ(consumer.handed.size(), 2u);
    EXPECT_EQ(stream.GetFreeCount(), 0) << "the consumer holds both";

    // The consumer's use was the last one, so dropping it turns the buffer idle and puts it back
    // in the free list.
    consumer.handed[0].buffer->ReleaseUse();
    EXPECT_EQ(stream.GetFreeCount(), 1);
    EXPECT_EQ(stream.GetBuffer(0)->GetState(), XStreamBuffer::kIdle);
    // The rewind position only takes effect through Rewind. The next read then starts at 10 and
    // gets a full 4096 bytes, since 10 + 4096 is still below 6000.
    stream.SetRewindPosition(10);
    stream.Rewind();
    stream.FillBuffer(stream.GetBuffer(0)); // given back while listed as free
    // Naming a free buffer takes it off the free list, so it cannot be picked a second time while
    // it is being filled.
    EXPECT_EQ(stream.GetFreeCount(), 0);
    EXPECT_EQ(stream.asked.back(), (std::pair<int32_t, int32_t>{10, 4096}));
    consumer.handed[1].buffer->ReleaseUse();
}

TEST_F(XResourceStreamTest, ReadIsASynchronousRangedRead) {
    // The explicit length is needed because the data contains zero bytes, at which a plain C
    // string would end.
    std::string bytes("\x01\x00\x00\x00\x02\x00", 6);
    XResource resource = Resource(bytes);
    resource.GetRef()->ReleaseUser();
    XResourceStream stream(resource, nullptr, 2, 64, false);
    // The four bytes 01 00 00 00 are read with the low byte first and give 1. Two bytes remain,
    // too few for another long, so the second call throws.
    EXPECT_EQ(stream.ReadLong(), 1);
    EXPECT_EQ(stream.GetPosition(), 4);
    try {
        stream.ReadLong();
        FAIL() << "read past the end";
    } catch (const CFileException &e) {
        EXPECT_EQ(e.m_cause, CFileException::endOfFile);
    }
}

// Reads completed on threads of their own, as the file and archive references do them: every
// byte arrives once, in order within each buffer, and the stream's end waits for the last reader.
TEST_F(XResourceStreamTest, ReaderThreadsFillWhileTheConsumerRefills) {
    // 50000 bytes in chunks of 3000 make 16 full chunks, 48000 bytes, and a last one of 2000.
    constexpr int32_t kSize = 50000;
    constexpr int32_t kChunk = 3000;
    const std::string bytes = Pattern(kSize);
    // Each read remembers where its chunk starts, so the consumer can tell which part of the
    // resource a buffer should hold; a buffer is read into again only after the consumer let it
    // go, so the entry stands while the consumer looks.
    struct Threaded : XResourceStream {
        using XResourceStream::XResourceStream;
        void ReadRangeAsync(void *destination, int32_t offset, int32_t count,
                            XReadRangeCompletion completion, void *user) override {
            // Held until both the offset and the thread are stored. A reader that finishes at once
            // has to wait in OffsetOf, so it finds its entry there.
            std::lock_guard<std::mutex> lock(threadsMutex);
            offsets[destination] = offset;
            // The arguments are captured by value because the thread runs on after this call has
            // returned.
            threads.emplace_back([=, this] {
                std::memcpy(destination, source->data() + offset, static_cast<size_t>(count));
                completion(static_cast<char *>(destination), count, user);
            });
        }
        int32_t OffsetOf(const void *destination) {
            std::lock_guard<std::mutex> lock(threadsMutex);
            return offsets.at(destination);
        }
        const std::string *source = nullptr;
        std::mutex threadsMutex;
        std::map<const void *, int32_t> offsets;
        std::vector<std::thread> threads;
    };
    struct Recording : XBufferFilledFunctor {
        struct Chunk {
            int32_t offset;
            std::string bytes;
            bool last;
        };
        void Call(XStreamBuffer *buffer) override {
            // Built before the consumer's own mutex is taken, so the two mutexes are not held
            // together.
            Chunk chunk{stream->OffsetOf(buffer->GetBytes()),
                        std::string(buffer->GetBytes(), buffer->GetFilled()), buffer->IsLast()};
            std::lock_guard<std::mutex> lock(mutex);
            chunks.push_back(std::move(chunk));
            // Raised after the chunk is stored, so once the waiting thread sees kSize, every chunk
            // is in the list. It is atomic because that thread reads it without the lock.
            received += buffer->GetFilled();
        }
        Threaded *stream = nullptr;
        std::mutex mutex;
        std::vector<Chunk> chunks;
        std::atomic<int32_t> received{0};
    } consumer;

    XResource resource = Resource(bytes);
    resource.GetRef()->ReleaseUser();
    // Declared outside the block so that the thread handles outlive the stream: they are moved out
    // of it before it is destroyed, since destroying a joinable std::thread ends the program.
    std::vector<std::thread> threads;
    {
        Threaded stream(resource, &consumer, 2, kChunk, false);
        stream.source = &bytes;
        consumer.stream = &stream;
        stream.Start();
        // The consumer's side: ask for refills as buffers come back, until the end.
        EXPECT_TRUE(testsupport::WaitUntil([&] {
            // Can be repeated freely: with no free buffer there is nothing to fill, and at the end
            // of the data a fill does nothing.
            stream.FillBuffer(nullptr);
            return consumer.received >= kSize;
        }));
        std::lock_guard<std::mutex> lock(stream.threadsMutex);
        threads.swap(stream.threads);
    } // waits for the reads still in flight
    for (std::thread &thread : threads) {
        thread.join();
    }
    EXPECT_EQ(consumer.received, kSize);
    // Buffers may be handed on in any order; sorted by where they start, they must tile the
    // resource, each holding exactly its own stretch, and only the one at the end marked last.
    std::sort(consumer.chunks.begin(), consumer.chunks.end(),
              [](const auto &a, const auto &b) { return a.offset < b.offset; });
    // Rounds the division up: (50000 + 2999) / 3000 = 17 chunks.
    ASSERT_EQ(consumer.chunks.size(), static_cast<size_t>((kSize + kChunk - 1) / kChunk));
    int32_t next = 0;
    for (const auto &chunk : consumer.chunks) {
        ASSERT_EQ(chunk.offset, next);
        EXPECT_EQ(chunk.bytes, bytes.substr(static_cast<size_t>(next), chunk.bytes.size()))
            << "chunk at " << next;
        // True for the chunk at 48000 alone, as 48000 + 2000 = 50000.
        EXPECT_EQ(chunk.last, next + static_cast<int32_t>(chunk.bytes.size()) == kSize);
        next += static_cast<int32_t>(chunk.bytes.size());
    }
    EXPECT_EQ(next, kSize);
}

} // namespace
