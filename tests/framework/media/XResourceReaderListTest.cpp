/*
 * Checks that a reader list picks a creator by walking the resource chain from its head and,
 * within one fetcher, by trying the types in the order they were registered. FakeChain answers the
 * list's questions from sets of (type, id) pairs, and each working creator stamps its Reader with
 * a maker name, so a test can tell which registration won. The fixture registers kPcx before kImg,
 * and the tests build on that order. The last test goes through the globally installed chain
 * instead of one passed in.
 */
#include "framework/media/XResourceReaderList.h"

#include "framework/media/ResourceTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr uint32_t kPcx = kPcxImageType;
constexpr uint32_t kImg = kGcdImageType;
constexpr uint32_t kPal = kPaletteType;

// A chain of fetchers, each holding a set of (type, id); index 0 is the head.
class FakeChain : public MResourceChain {
public:
    explicit FakeChain(std::vector<std::set<std::pair<uint32_t, int32_t>>> fetchers)
        : fetchers_(std::move(fetchers)) {}
    int32_t GetFetcherCount() const override { return static_cast<int32_t>(fetchers_.size()); }
    bool FetcherHasResource(int32_t index, uint32_t type, int32_t id) const override {
        // The index is used as given, so it has to lie between 0 and GetFetcherCount() - 1.
        return fetchers_[static_cast<size_t>(index)].count({type, id}) != 0;
    }

private:
    std::vector<std::set<std::pair<uint32_t, int32_t>>> fetchers_;
};

struct Reader {
    std::string maker;
    uint32_t type;
    int32_t id;
};
using ReaderPtr = std::unique_ptr<Reader>;

ReaderPtr MakePcx(uint32_t type, int32_t id) {
    return std::make_unique<Reader>(Reader{"pcx", type, id});
}
ReaderPtr MakeGcd(uint32_t type, int32_t id) {
    return std::make_unique<Reader>(Reader{"gcd", type, id});
}
ReaderPtr MakeOther(uint32_t type, int32_t id) {
    return std::make_unique<Reader>(Reader{"other", type, id});
}
ReaderPtr MakeNothing(uint32_t, int32_t) {
    return nullptr;
}

class ReaderListTest : public ::testing::Test {
protected:
    ReaderListTest() {
        readers_.Register(kPcx, MakePcx);
        readers_.Register(kImg, MakeGcd);
    }
    XResourceReaderList<ReaderPtr> readers_;
};

TEST_F(ReaderListTest, ChainOrderDecidesThenRegistrationOrder) {
    // The head archive has the picture only as 'IMG '; an older one has it as 'PCX '.
    const FakeChain chain({{{kImg, 5}, {kPcx, 7}, {kImg, 7}}, {{kPcx, 5}, {kPcx, 6}}});
    // A match of either type in fetcher 0 beats fetcher 1, so (kImg, 5) wins over (kPcx, 5)
    // although kPcx was registered first.
    const ReaderPtr head = readers_.Create(5, chain);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->maker, "gcd");
    EXPECT_EQ(head->type, kImg);
    EXPECT_EQ(head->id, 5);

    const ReaderPtr both = readers_.Create(7, chain); // one fetcher, both types: 'PCX ' first
    ASSERT_TRUE(both);
    EXPECT_EQ(both->maker, "pcx");

    const ReaderPtr older = readers_.Create(6, chain);
    ASSERT_TRUE(older);
    EXPECT_EQ(older->maker, "pcx");

    // Id 8 is in neither fetcher, and an empty chain has nothing to search; both give a null
    // reader.
    EXPECT_FALSE(readers_.Create(8, chain));
    EXPECT_FALSE(readers_.Create(5, FakeChain({})));
}

TEST_F(ReaderListTest, TypesOnlyAddAndNullCreatorsAreIgnored) {
    readers_.Register(kPal, nullptr);
    EXPECT_FALSE(readers_.Contains(kPal));
    readers_.Register(kPcx, MakeOther); // a second 'PCX ' reader stands behind the first
    const FakeChain chain({{{kPcx, 1}, {kPal, 1}}});
    EXPECT_EQ(readers_.Create(1, chain)->maker, "pcx");

    // A creator that answers none ends the search with none.
    XResourceReaderList<ReaderPtr> refusing;
    refusing.Register(kPcx, MakeNothing);
    refusing.Register(kPal, MakeOther);
    // The chain also holds (kPal, 1), which MakeOther would answer, but the null from MakeNothing
    // is already the result.
    EXPECT_FALSE(refusing.Create(1, chain));

    EXPECT_TRUE(readers_.Contains(kImg));
    readers_.DeleteAll();
    EXPECT_FALSE(readers_.Contains(kPcx));
    EXPECT_FALSE(readers_.Create(1, chain));
}

TEST_F(ReaderListTest, AsksTheInstalledChain) {
    EXPECT_FALSE(readers_.Create(3)); // no chain installed: nothing is found
    FakeChain chain({{{kImg, 3}}});
    MResourceChain *previous = SetReaderChain(&chain);
    EXPECT_EQ(readers_.Create(3)->maker, "gcd");
    // Puts the old chain back while the local one still exists; the returned pointer shows which
    // chain was installed until now.
    EXPECT_EQ(SetReaderChain(previous), &chain);
}

} // namespace
