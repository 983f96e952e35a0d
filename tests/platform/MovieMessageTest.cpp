#include "platform/MovieMessage.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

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

} // namespace
