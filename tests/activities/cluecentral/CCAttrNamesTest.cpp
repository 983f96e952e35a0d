// The 'ATR ' name lists: a framework stream of strings read to the end of the resource, in
// either byte order, with a damaged or cut list giving the names before the damage.

#include "activities/cluecentral/mystery/CCAttrNames.h"
#include "framework/media/ResourceChain.h"
#include "platform/DebugLog.h"
#include "tests/framework/media/ResourceTestSupport.h"
#include "tests/support/ByteWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The 16-bit 2 in the header is written in the chosen order, like the lengths after it. A length
// counts the closing zero, so an empty name is stored as length 1 and one zero byte.
std::string NameList(const std::vector<std::string> &names, bool bigEndian) {
    testsupport::ByteWriter bytes;
    bytes.U8(0).U8(1).U16(2, bigEndian);
    for (const std::string &name : names) {
        bytes.U32(static_cast<uint32_t>(name.size() + 1), bigEndian).Str(name).U8(0);
    }
    return std::string(bytes.Bytes().begin(), bytes.Bytes().end());
}

// Turns the names into standard strings so whole lists can be compared, with readable output on a
// mismatch.
std::vector<std::string> Texts(const std::vector<XString> &names) {
    std::vector<std::string> texts;
    for (const XString &name : names) {
        texts.emplace_back(name.CStr());
    }
    return texts;
}

// Gives each test an empty in-memory fetcher on the resource chain. The chain is shared by the
// program, so it is emptied afterwards to keep one test's lists from reaching the next.
class CCAttrNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fetcher_ = new restest::MemoryFetcher();
        AddResourceFetcher(fetcher_);
    }
    void TearDown() override { ReleaseAllResourceFetchers(); }

    restest::MemoryFetcher *fetcher_ = nullptr;
};

// The empty name in the middle must keep its place, or the later names would answer to the wrong
// number. Entries count from 1, so 3 is the last name here and both 0 and 4 give null.
TEST_F(CCAttrNamesTest, ReadsEveryNameInEitherByteOrder) {
    const std::vector<std::string> names = {"Hair", "", "Favourite food"};
    fetcher_->Put(CCAttrNames::kResourceType, CCAttrNames::kAttributeNamesId,
                  NameList(names, true));
    fetcher_->Put(CCAttrNames::kResourceType, CCAttrNames::kValueNamesBase + 2,
                  NameList(names, false));
    EXPECT_EQ(Texts(CCAttrNames::LoadAttributeNames()), names);
    const std::vector<XString> values = CCAttrNames::LoadValueNames(2);
    EXPECT_EQ(Texts(values), names);
    ASSERT_NE(CCAttrNames::Entry(values, 3), nullptr);
    EXPECT_STREQ(CCAttrNames::Entry(values, 3)->CStr(), "Favourite food");
    EXPECT_EQ(CCAttrNames::Entry(values, 0), nullptr);
    EXPECT_EQ(CCAttrNames::Entry(values, 4), nullptr);
}

// Only damage is logged: a whole list, also one of no names (a header alone), says nothing.
TEST_F(CCAttrNamesTest, DamageEndsTheListWithTheNamesBeforeIt) {
    const std::string whole = NameList({"Red", "Green", "Blue"}, false);
    // "Red" takes 4 + 4 = 8 bytes, so 4 + 8 + 2 ends halfway through the length of "Green". The
    // literal with the huge length is split before "abc" because these letters are hex digits and
    // would join the escape; its size of 7 is given outright.
    const struct {
        const char *what;
        std::string bytes;
        std::vector<std::string> names;
        bool logged;
    } cases[] = {
        {"whole", whole, {"Red", "Green", "Blue"}, false},
        {"cut inside a string", whole.substr(0, whole.size() - 3), {"Red", "Green"}, true},
        {"cut inside a count", whole.substr(0, 4 + 8 + 2), {"Red"}, true},
        {"a count past the end",
         NameList({"Red"}, false) + std::string("\xff\xff\xff\x7f"
                                                "abc",
                                                7),
         {"Red"},
         true},
        {"no stream header", whole.substr(4), {}, true},
        {"header only", whole.substr(0, 4), {}, false},
        {"header only, big-endian", NameList({}, true), {}, false},
        {"empty", "", {}, true},
    };
    for (const auto &c : cases) {
        std::vector<std::string> log;
        // The sink refers to this round's log, so the previous sink is put back before the log
        // goes out of scope.
        const platform::DebugLogSink previous =
            platform::SetDebugLogSink([&log](std::string_view line) { log.emplace_back(line); });
        // Resource 760001 is the one LoadValueNames(2) reads. Each round replaces its bytes.
        fetcher_->Put(CCAttrNames::kResourceType, 760001, c.bytes);
        EXPECT_EQ(Texts(CCAttrNames::LoadValueNames(2)), c.names) << c.what;
        platform::SetDebugLogSink(previous);
        EXPECT_EQ(log.size(), c.logged ? 1u : 0u) << c.what;
    }
    EXPECT_TRUE(CCAttrNames::LoadValueNames(3).empty()) << "missing resource";
}

} // namespace
