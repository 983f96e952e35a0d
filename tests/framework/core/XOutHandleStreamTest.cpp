#include "framework/core/XOutHandleStream.h"
#include "tests/framework/core/StreamTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Records the handle's size after each growth.
class WatchedStream : public XOutHandleStream {
public:
    std::vector<int32_t> sizes;

    void Grow(int32_t needed) override {
        XOutHandleStream::Grow(needed);
        sizes.push_back(GetStreamHandle().GetSize());
    }
    int32_t Size() const { return GetStreamHandle().GetSize(); }
};

} // namespace

TEST(XOutHandleStreamTest, GrowsByDoublingOrToWhatIsNeeded) {
    WatchedStream out;
    EXPECT_EQ(out.Size(), 4);
    out.WriteLong(1); // the header fills the first 4 bytes; the long needs 8
    EXPECT_EQ(out.sizes, (std::vector<int32_t>{8}));
    out.WriteLong(2); // needs 12: twice 8
    EXPECT_EQ(out.sizes, (std::vector<int32_t>{8, 16}));
    const std::vector<char> forty(40, 'x');
    out.Write(forty.data(), 40); // needs 12 + 40 = 52, more than twice 16: exactly that
    EXPECT_EQ(out.sizes, (std::vector<int32_t>{8, 16, 52}));
    EXPECT_EQ(out.GetPosition(), 52);
}

TEST(XOutHandleStreamTest, GetHandleCutsToTheBytesWrittenAndShares) {
    WatchedStream out;
    out.WriteLong(0x01020304);
    out.WriteChar('z');
    const XMemHandle h = out.GetHandle();
    EXPECT_EQ(BytesOf(h), (std::vector<uint8_t>{0, 1, 2, 0, 4, 3, 2, 1, 'z'}));
    EXPECT_EQ(out.Size(), 9);
    out.WriteChar('!'); // the stream writes on into the handle it gave away
    EXPECT_EQ(h.GetSize(), 18);
    EXPECT_EQ(h.GetPtr()[9], '!');
}
