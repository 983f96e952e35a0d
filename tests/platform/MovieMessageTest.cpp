#include "platform/MovieMessage.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::MovieMessage;

// What goes in comes out in order, across a socket, with the frame-sized byte strings intact.
TEST(MovieMessageTest, CarriesNumbersAndBytesOverASocket) {
    int sockets[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
    MovieMessage sent;
    sent.PutInt(INT64_MIN);
    sent.PutString("clip.avi");
    const std::vector<uint8_t> pixels(64 * 48 * 3, 0xA5);
    sent.PutBytes(pixels.data(), pixels.size());
    sent.PutString("");
    sent.PutInt(-1);
    // Larger than the socket's buffer: the reader drains it while the writer still writes.
    std::vector<uint8_t> big(1 << 21);
    for (size_t i = 0; i < big.size(); ++i) {
        big[i] = static_cast<uint8_t>(i * 7);
    }
    MovieMessage large;
    large.PutBytes(big.data(), big.size());
    MovieMessage got;
    MovieMessage gotLarge;
    bool received = false;
    std::thread reader([&] {
        received = got.Receive(sockets[1], 1 << 20) && gotLarge.Receive(sockets[1], 1 << 22);
    });
    EXPECT_TRUE(sent.Send(sockets[0]));
    EXPECT_TRUE(large.Send(sockets[0]));
    reader.join();
    ASSERT_TRUE(received);
    EXPECT_EQ(got.GetInt(), INT64_MIN);
    EXPECT_EQ(got.GetString(), "clip.avi");
    std::vector<uint8_t> bytes;
    got.GetBytes(bytes);
    EXPECT_EQ(bytes, pixels);
    EXPECT_EQ(got.GetString(), "");
    EXPECT_EQ(got.GetInt(-1, 0), -1);
    EXPECT_TRUE(got.IsGood());
    gotLarge.GetBytes(bytes);
    EXPECT_EQ(bytes, big);
    EXPECT_TRUE(gotLarge.IsGood());
    close(sockets[0]);
    MovieMessage after;
    EXPECT_FALSE(after.Receive(sockets[1], 1 << 20)) << "the other side has gone";
    close(sockets[1]);
}

// A frame sent from its own pixels (no copy into the message) reads as one put there, and a
// buffer handed on from a larger answer carries the next, shorter one without its old bytes.
TEST(MovieMessageTest, SendsLastBytesInPlaceAndReusesBuffers) {
    int sockets[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
    std::vector<uint8_t> pixels(1 << 20);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<uint8_t>(i * 13);
    }
    MovieMessage head;
    head.PutInt(7);
    MovieMessage small;
    small.PutInt(1);
    small.PutBytes("abc", 3);
    MovieMessage got;
    bool first = false;
    bool second = false;
    std::vector<uint8_t> bytes;
    int64_t number = 0;
    std::thread reader([&] {
        first = got.Receive(sockets[1], 2 << 20);
        number = got.GetInt();
        got.TakeLastBytes(bytes);
        first = first && got.IsGood();
        MovieMessage next;
        next.AdoptBuffer(got.ReleaseBuffer());
        second = next.Receive(sockets[1], 64) && next.GetInt() == 1 && next.GetString() == "abc" &&
                 next.Size() == 8 + 8 + 3 && next.IsGood();
    });
    EXPECT_TRUE(head.SendWithLastBytes(sockets[0], pixels.data(), pixels.size()));
    EXPECT_TRUE(small.Send(sockets[0]));
    reader.join();
    EXPECT_TRUE(first);
    EXPECT_EQ(number, 7);
    EXPECT_EQ(bytes, pixels);
    EXPECT_TRUE(second);
    close(sockets[0]);
    close(sockets[1]);
}

// A message that says less than the reader asks, or what cannot be, turns bad, and every read
// after that yields nothing; a message over the reader's limit is refused.
TEST(MovieMessageTest, AShortOrImpossibleMessageTurnsBad) {
    struct Case {
        const char *what;
        void (*write)(MovieMessage &);
        void (*read)(MovieMessage &);
    };
    const Case cases[] = {
        {"a number past the end", [](MovieMessage &m) { m.PutInt(1); },
         [](MovieMessage &m) {
             EXPECT_EQ(m.GetInt(), 1);
             EXPECT_EQ(m.GetInt(), 0);
         }},
        {"a string longer than what is left",
         [](MovieMessage &m) {
             m.PutInt(1000);
             m.PutInt(7);
         },
         [](MovieMessage &m) { EXPECT_EQ(m.GetString(), ""); }},
        {"a negative length",
         [](MovieMessage &m) {
             m.PutInt(-8);
             m.PutInt(7);
         },
         [](MovieMessage &m) {
             std::vector<uint8_t> bytes{1};
             m.GetBytes(bytes);
             EXPECT_TRUE(bytes.empty());
         }},
        {"a number out of its range",
         [](MovieMessage &m) {
             m.PutInt(4097);
             m.PutInt(7);
         },
         [](MovieMessage &m) { EXPECT_EQ(m.GetInt(1, 4096), 0); }},
    };
    for (const Case &c : cases) {
        int sockets[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
        MovieMessage sent;
        c.write(sent);
        ASSERT_TRUE(sent.Send(sockets[0]));
        MovieMessage got;
        ASSERT_TRUE(got.Receive(sockets[1], 1 << 10)) << c.what;
        c.read(got);
        EXPECT_FALSE(got.IsGood()) << c.what;
        EXPECT_EQ(got.GetInt(), 0) << c.what << ": nothing after the fault";
        close(sockets[0]);
        close(sockets[1]);
    }
    int sockets[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
    MovieMessage sent;
    sent.PutString(std::string(100, 'x'));
    ASSERT_TRUE(sent.Send(sockets[0]));
    MovieMessage got;
    EXPECT_FALSE(got.Receive(sockets[1], 64));
    close(sockets[0]);
    close(sockets[1]);
}

// The peak of this process's resident memory, in kilobytes.
long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A reader waits no longer than its deadline, whether nothing comes or a message stops
// halfway, and its buffer follows the bytes that came: a length word of a gigabyte followed by
// a few bytes costs a few bytes, not a gigabyte.
TEST(MovieMessageTest, AReceiveKeepsItsDeadlineAndGrowsWithTheBytes) {
    struct Case {
        const char *what;
        std::string bytes;
        const char *error;
    };
    std::string gigabyte(8, '\0');
    gigabyte[3] = 0x40; // 1 GiB to come
    const Case cases[] = {
        {"nothing", "", "no answer in time"},
        {"half a length word", std::string(4, '\1'), "no answer in time"},
        {"a gigabyte announced, ten bytes sent", gigabyte + std::string(10, 'x'),
         "no answer in time"},
    };
    for (const Case &c : cases) {
        int sockets[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
        ASSERT_EQ(write(sockets[0], c.bytes.data(), c.bytes.size()),
                  static_cast<ssize_t>(c.bytes.size()));
        const long before = PeakKilobytes();
        MovieMessage got;
        EXPECT_FALSE(got.Receive(sockets[1], size_t{2} << 30, 50)) << c.what;
        EXPECT_EQ(got.LastError(), c.error) << c.what;
        EXPECT_LT(PeakKilobytes() - before, 64 * 1024) << c.what << ": memory before bytes";
        close(sockets[0]);
        close(sockets[1]);
    }
    // A writer whose reader takes nothing gives up by its deadline too.
    int sockets[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
    const std::vector<uint8_t> big(size_t{8} << 20);
    MovieMessage sent;
    sent.PutBytes(big.data(), big.size());
    EXPECT_FALSE(sent.Send(sockets[0], 50));
    EXPECT_EQ(sent.LastError(), "no answer in time");
    close(sockets[0]);
    close(sockets[1]);
}

// The last byte string of a message is handed over whole, not copied; one that is not last
// turns the message bad.
TEST(MovieMessageTest, TheLastBytesAreHandedOver) {
    int sockets[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
    MovieMessage sent;
    sent.PutInt(5);
    const std::vector<uint8_t> pixels(1000, 0x5A);
    sent.PutBytes(pixels.data(), pixels.size());
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(sent.Send(sockets[0]));
    }
    MovieMessage got;
    ASSERT_TRUE(got.Receive(sockets[1], 4096, 1000));
    EXPECT_EQ(got.GetInt(), 5);
    std::vector<uint8_t> taken;
    got.TakeLastBytes(taken);
    EXPECT_TRUE(got.IsGood());
    EXPECT_EQ(taken, pixels);
    // A frame's pixels take the buffer itself: the bytes stay where they arrived.
    ASSERT_TRUE(got.Receive(sockets[1], 4096, 1000));
    EXPECT_EQ(got.GetInt(), 5);
    platform::MoviePixels frame;
    got.TakeLastBytes(frame);
    EXPECT_TRUE(got.IsGood());
    EXPECT_TRUE(std::equal(frame.begin(), frame.end(), pixels.begin(), pixels.end()));
    const uint8_t *arrived = frame.data();
    platform::MovieBytes buffer = frame.Release();
    EXPECT_EQ(buffer.data() + buffer.size() - pixels.size(), arrived);
    EXPECT_TRUE(frame.empty());
    ASSERT_TRUE(got.Receive(sockets[1], 4096, 1000));
    got.TakeLastBytes(taken);
    EXPECT_FALSE(got.IsGood()) << "a number is no byte string";
    EXPECT_TRUE(taken.empty());
    close(sockets[0]);
    close(sockets[1]);
}

} // namespace
