/*
 * Feeds LoadFSMRules hand-made binary resources and checks what ends up in the per-machine lists
 * that FSMRuleList hands out. RulesStream writes the bytes in either byte order, the fixture puts
 * them into an in-memory fetcher on the resource chain, and a test then loads and compares. The
 * lists are shared by the whole program, so the fixture empties them before and after a test. The
 * failure tests pin down which exception comes out and whether the lists are kept, emptied or
 * partly filled at that moment.
 */
#include "activities/stadium/machines/FSMRules.h"

#include "activities/stadium/machines/XFSMReadRules.h"
#include "framework/core/XException.h"
#include "framework/media/ResourceChain.h"
#include "tests/activities/stadium/StadiumTestSupport.h"
#include "tests/framework/media/ResourceTestSupport.h"
#include "tests/support/ByteWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using stadtest::Rule;

// The stream a writer on a machine of the given byte order makes: the header, then records of
// a machine number and the rule's 21 values.
class RulesStream {
public:
    // The 2 is written in the chosen order, 00 02 for big-endian and 02 00 for little-endian,
    // while the two bytes before it stay the same.
    explicit RulesStream(bool bigEndian) : big_(bigEndian) { bytes_.U8(0).U8(1).U16(2, big_); }
    RulesStream &Value(int32_t value) {
        // Going through int16_t keeps the sign pattern: -26 becomes 0xFFE6. A value outside the
        // 16-bit range would be cut.
        bytes_.U16(static_cast<uint16_t>(static_cast<int16_t>(value)), big_);
        return *this;
    }
    RulesStream &Record(int32_t machine, const FSMRule &rule) {
        Value(machine).Value(rule.fromState);
        for (const FSMRule::Condition &condition : rule.conditions) {
            Value(condition.code).Value(condition.state);
        }
        return Value(rule.nextState)
            .Value(rule.action)
            .Value(rule.transition)
            .Value(rule.spawnState);
    }
    std::string Bytes() const { return std::string(bytes_.Bytes().begin(), bytes_.Bytes().end()); }

private:
    bool big_;
    testsupport::ByteWriter bytes_;
};

class FSMRulesTest : public restest::ChainFixture {
protected:
    void SetUp() override {
        ClearFSMRules();
        fetcher_ = new restest::MemoryFetcher();
        AddResourceFetcher(fetcher_);
    }
    void TearDown() override {
        ClearFSMRules();
        restest::ChainFixture::TearDown();
    }
    void Put(const RulesStream &stream) {
        fetcher_->Put(kFSMRulesType, kFSMRulesId, stream.Bytes());
    }

    restest::MemoryFetcher *fetcher_ = nullptr;
};

// Conditions 0 and 7 are the two ends of the table, so a shifted or shortened read of the
// conditions shows up in the comparison.
const FSMRule kFirst = Rule(200, 201, 170, 1061, 951, {{0, {-26, 0}}, {7, {3, 91}}});
const FSMRule kSecond = Rule(950, 950, -1, -1, -1, {{3, {-9, 0}}});
const FSMRule kThird = Rule(201, 202, 80, 1062, 503);

TEST_F(FSMRulesTest, BothByteOrdersLoadInResourceOrderWithSignsKept) {
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        RulesStream stream(big);
        stream.Record(3, kFirst).Record(18, kSecond).Record(3, kThird);
        Put(stream);
        LoadFSMRules();
        EXPECT_EQ(FSMRuleList(3), (std::vector<FSMRule>{kFirst, kThird}));
        EXPECT_EQ(FSMRuleList(18), (std::vector<FSMRule>{kSecond}));
        EXPECT_TRUE(FSMRuleList(1).empty());
    }
    // The loop above loaded twice: each load replaced what the lists held.
    EXPECT_EQ(FSMRuleList(3).size(), 2u);
}

TEST_F(FSMRulesTest, LoneTrailingMachineNumberIsIgnored) {
    RulesStream stream(false);
    // A full record for machine 19 would be refused. With nothing after the number, the load ends
    // quietly instead.
    stream.Record(1, kFirst).Value(19);
    Put(stream);
    EXPECT_NO_THROW(LoadFSMRules());
    EXPECT_EQ(FSMRuleList(1), (std::vector<FSMRule>{kFirst}));
}

TEST_F(FSMRulesTest, UnknownMachineEndsTheLoadKeepingEarlierRules) {
    for (const int32_t machine : {19, 0, -1}) {
        SCOPED_TRACE(machine);
        RulesStream stream(true);
        // A good record stands on either side of the bad one, which shows that loading stops there
        // and doesn't skip ahead to the next.
        stream.Record(2, kFirst).Record(machine, kSecond).Record(2, kThird);
        Put(stream);
        EXPECT_THROW(LoadFSMRules(), XFSMReadRules);
        EXPECT_EQ(FSMRuleList(2), (std::vector<FSMRule>{kFirst}));
    }
}

TEST_F(FSMRulesTest, CutRecordThrowsTheStreamsErrorKeepingEarlierRules) {
    RulesStream stream(false);
    // The second record ends after three of its 22 values.
    stream.Record(5, kFirst).Value(5).Value(300).Value(-5);
    Put(stream);
    EXPECT_THROW(LoadFSMRules(), XRangeException);
    EXPECT_EQ(FSMRuleList(5), (std::vector<FSMRule>{kFirst}));
}

TEST_F(FSMRulesTest, DamagedHeaderOrNoMachineThrowsTheStreamsErrorWithListsEmptied) {
    FSMRuleList(6).push_back(kFirst);
    // The length is given because the text holds zero bytes and would otherwise end after the
    // first one.
    fetcher_->Put(kFSMRulesType, kFSMRulesId, std::string("\x01\x00\x02\x00\x01\x00", 6));
    EXPECT_THROW(LoadFSMRules(), CFileException);
    EXPECT_TRUE(FSMRuleList(6).empty()) << "the load emptied the lists before reading";
    Put(RulesStream(true)); // the header alone
    EXPECT_THROW(LoadFSMRules(), XRangeException);
}

TEST_F(FSMRulesTest, MissingResourceThrowsAndLeavesTheLists) {
    // A missing resource is noticed before the lists are emptied, unlike the damaged header, so
    // this rule survives.
    FSMRuleList(4).push_back(kThird);
    EXPECT_THROW(LoadFSMRules(), XFSMReadRules);
    EXPECT_EQ(FSMRuleList(4).size(), 1u);
    try {
        LoadFSMRules();
    } catch (const CException &e) {
        EXPECT_STREQ(e.GetRuntimeClass()->m_lpszClassName, "XFSMReadRules");
        EXPECT_TRUE(e.IsKindOf(&CException::classRecord));
    }
}

TEST_F(FSMRulesTest, MachineNumbersOutsideTheListsAreRefused) {
    EXPECT_THROW(FSMRuleList(0), CException);
    EXPECT_THROW(FSMRuleList(19), CException);
    EXPECT_NO_THROW(FSMRuleList(18));
}

} // namespace
