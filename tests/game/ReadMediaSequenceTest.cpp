/*
 * Checks how a binary media sequence resource becomes groups, sets and players. The tests describe
 * a sequence in plain structs, have the writer turn it into bytes, store those under an id in an
 * in-memory fetcher and read them back through ReadMediaSequence. A host object passed to the
 * reader supplies overrides, ready-made animations and scripts, so the same record can give
 * different players. The remaining tests damage the bytes or leave the resource out, and expect an
 * exception.
 */
#include "framework/core/FourCharCode.h"
#include "framework/display/XSequenceAnimation.h"
#include "game/TClAnimMediaPlayer.h"
#include "game/TClAnimScript.h"
#include "game/TClassicAnimation.h"
#include "game/TDoNothingMediaPlayer.h"
#include "game/TMediaGroup.h"
#include "game/TMediaHost.h"
#include "game/TMediaSequence.h"
#include "game/TMediaSet.h"
#include "game/TRepeatTrackerMap.h"
#include "game/TSeqAnimMediaPlayer.h"
#include "game/TSoundMediaPlayer.h"
#include "platform/Exceptions.h"
#include "tests/framework/media/ResourceTestSupport.h"
#include "tests/support/TestApplication.h"
#include "tools/msrlib/MsrWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The trailing blank is part of the four-character type and shows up again in the expected error
// texts.
constexpr uint32_t kMsr = MakeFourCharCode("MSR ");

// Collects the messages the application would show, so a test can count them and compare their
// text.
class MessageApp : public testsupport::TestApplication {
public:
    void ShowMessage(const XString &text) override { shown.push_back(text); }
    std::vector<XString> shown;
};

// Two groups: the first with a weighted set of every player kind and a set after it, the second
// with a set on a marker of any set.
msr::Sequence FullSequence(bool scaleAsDouble) {
    // The numbers differ from field to field where they can, so a reader that swaps two fields is
    // noticed. The last argument is the weight, which reads back as 5.
    msr::Player animation = msr::Player::Animation({3001, 3002}, 5);
    animation.hideWhenDone = 1;
    animation.showFirst = 1;
    animation.trackCount = 6;
    animation.x = -12;
    animation.y = 40;
    animation.order = 77;
    animation.scaleAsDouble = scaleAsDouble;
    // Both forms hold the same scale, 1.5 and 1500 thousandths, and scaleAsDouble picks the one
    // written. The expected result is then the same for either form.
    animation.scale = 1.5;
    animation.scaleThousandths = 1500;
    msr::Player classic;
    // Type 1 is read back as a TClAnimMediaPlayer.
    classic.type = 1;
    classic.hideWhenDone = 1;
    // A 2 instead of a 1 checks that the flag also counts as set for a nonzero value other than 1.
    classic.showFirst = 2;
    classic.firstSprite = 4400;
    classic.x = 3;
    classic.y = -4;
    classic.order = 9;
    classic.scaleAsDouble = scaleAsDouble;
    classic.scale = 0.5;
    classic.scaleThousandths = 500;
    classic.weight = 6;

    msr::Sequence sequence;
    sequence.tag = 1234;
    msr::Set first{.weighted = 1,
                   .startMode = 0,
                   .trigger = 0,
                   .delay = 0,
                   .marker = 0,
                   .players = {msr::Player::Sound(501, 120, 2), msr::Player::Wait(250, 3),
                               animation, classic}};
    // Start mode 1 waits for another set of the same group. The trigger counts sets from 1, so 1
    // means the first set, and it reads back as that set's id, 'setA'.
    msr::Set second{.weighted = 0,
                    .startMode = 1,
                    .trigger = 1,
                    .delay = 400,
                    .marker = 0,
                    .players = {msr::Player::Wait(10)}};
    // Start mode 2 waits for marker 66. Here a trigger of 0 is valid and stands for any set,
    // whereas with start mode 1 it is refused.
    msr::Set third{.weighted = 0,
                   .startMode = 2,
                   .trigger = 0,
                   .delay = 0,
                   .marker = 66,
                   .players = {msr::Player::Sound(502, 0)}};
    sequence.groups = {msr::Group{{first, second}}, msr::Group{{third}}};
    return sequence;
}

class ReadMediaSequenceTest : public restest::ChainFixture {
protected:
    void SetUp() override {
        // The fetcher is registered while still empty; the pointer is kept so that each test can
        // add its own resources afterwards.
        fetcher_ = new restest::MemoryFetcher();
        AddResourceFetcher(fetcher_);
    }
    // The loops below store again under the same id, so a later Put has to replace the earlier
    // bytes.
    void Put(int32_t id, const std::string &bytes) { fetcher_->Put(kMsr, id, bytes); }

    restest::MemoryFetcher *fetcher_ = nullptr;
};

TEST_F(ReadMediaSequenceTest, BothByteOrdersAndScaleFormsReadBackFieldForField) {
    // Four rounds, two byte orders times two scale forms, all have to meet the same expectations.
    // The trace names the round in which a check failed.
    for (const msr::Order order : {msr::Order::kLittle, msr::Order::kBig}) {
        for (const bool asDouble : {true, false}) {
            SCOPED_TRACE(std::string(order == msr::Order::kBig ? "big" : "little") +
                         (asDouble ? " double" : " thousandths"));
            Put(40, msr::Write(FullSequence(asDouble), order));
            TMediaHost host;
            auto sequence = ReadMediaSequence(40, 0, &host);
            ASSERT_NE(sequence, nullptr);
            // The record itself carries the tag 1234, but the caller's 0 makes the resource id the
            // tag. The host override test passes 9 and gets 9.
            EXPECT_EQ(sequence->GetTag(), 40) << "the id tags a sequence read with tag 0";
            ASSERT_EQ(sequence->GetGroupCount(), 2);
            TMediaGroup *group = sequence->GetGroup(0);
            // Group and set ids are not stored in the source structs; they come from the position,
            // 'grpA' for the first group and 'setA' and 'setB' for its sets.
            EXPECT_EQ(group->GetId(), MakeFourCharCode("grpA"));
            ASSERT_EQ(group->GetSetCount(), 2);

            TMediaSetSettings settings;
            group->GetSet(0)->GetSettings(settings);
            EXPECT_EQ(settings.weighted, 1);
            EXPECT_EQ(settings.startMode, 0);
            EXPECT_EQ(settings.setId, MakeFourCharCode("setA"));
            EXPECT_EQ(settings.triggerId, kMediaSetNone);
            TMediaSet *set = group->GetSet(0);
            ASSERT_EQ(set->GetEntryCount(), 4);
            EXPECT_EQ(set->GetWeight(0), 2u);
            EXPECT_EQ(set->GetWeight(1), 3u);
            EXPECT_EQ(set->GetWeight(2), 5u);
            EXPECT_EQ(set->GetWeight(3), 6u);

            // The dynamic cast doubles as a check of the player's concrete type, since a wrong
            // kind gives null and stops the test before the pointer is used.
            auto *sound = dynamic_cast<TSoundMediaPlayer *>(set->GetPlayer(0));
            ASSERT_NE(sound, nullptr);
            EXPECT_EQ(sound->GetSoundId(), 501);
            EXPECT_EQ(sound->GetPollPeriod(), 120);
            auto *wait = dynamic_cast<TDoNothingMediaPlayer *>(set->GetPlayer(1));
            ASSERT_NE(wait, nullptr);
            EXPECT_EQ(wait->GetPeriod(), 250);

            auto *animation = dynamic_cast<TSeqAnimMediaPlayer *>(set->GetPlayer(2));
            ASSERT_NE(animation, nullptr);
            EXPECT_EQ(animation->GetSequenceIds(), (std::vector<int32_t>{3001, 3002}));
            EXPECT_TRUE(animation->HidesWhenDone());
            EXPECT_TRUE(animation->ShowsFirstFrame());
            ASSERT_NE(animation->GetAnimation(), nullptr);
            EXPECT_EQ(animation->GetAnimation()->GetTrackCount(), 6);
            EXPECT_EQ(animation->GetAnimation()->GetPosition(), XPoint(-12, 40));
            EXPECT_EQ(animation->GetAnimation()->GetOrder(), 77);
            // 3/2 is the expected value both for the double 1.5 and for 1500 / 1000.
            EXPECT_EQ(animation->GetAnimation()->GetXScale(), XFixed(3, 2));

            auto *classic = dynamic_cast<TClAnimMediaPlayer *>(set->GetPlayer(3));
            ASSERT_NE(classic, nullptr);
            EXPECT_TRUE(classic->HidesWhenDone());
            EXPECT_TRUE(classic->ShowsFirstSprite());
            EXPECT_EQ(classic->GetFirstSprite(), 4400);
            EXPECT_EQ(classic->GetAnimation()->GetPosition(), XPoint(3, -4));
            EXPECT_EQ(classic->GetAnimation()->GetOrder(), 9);
            EXPECT_EQ(classic->GetAnimation()->GetXScale(), XFixed(1, 2));
            EXPECT_EQ(classic->GetScript(), nullptr) << "the host offered no script";

            group->GetSet(1)->GetSettings(settings);
            EXPECT_EQ(settings.startMode, 1);
            EXPECT_EQ(settings.triggerId, MakeFourCharCode("setA"));
            EXPECT_EQ(settings.delay, 400);
            EXPECT_EQ(settings.setId, MakeFourCharCode("setB"));

            // The settings object is reused and still holds 'setA' as its trigger from the set
            // before, so the check for kMediaSetNone also shows that GetSettings overwrites that
            // field.
            sequence->GetGroup(1)->GetSet(0)->GetSettings(settings);
            EXPECT_EQ(settings.startMode, 2);
            EXPECT_EQ(settings.armedMarker, 66);
            EXPECT_EQ(settings.triggerId, kMediaSetNone);
            auto *quiet =
                dynamic_cast<TSoundMediaPlayer *>(sequence->GetGroup(1)->GetSet(0)->GetPlayer(0));
            ASSERT_NE(quiet, nullptr);
            EXPECT_EQ(quiet->GetPollPeriod(), 0) << "the record's period applies, 0 included";
            EXPECT_FALSE(sequence->UsesRepeatTrackers());
        }
    }
}

TEST_F(ReadMediaSequenceTest, HostOverridesTrackersAndAnimations) {
    msr::Sequence source = FullSequence(false);
    // Index 0 points the player at the first animation the host offers, instead of one made from
    // the record.
    source.groups[0].sets[0].players[2].animationIndex = 0;
    // The order has to be 0 for the host's 500 to show; the 77 from FullSequence is a record order
    // of its own.
    source.groups[0].sets[0].players[2].order = 0;
    // A second player on the same host animation.
    source.groups[1].sets[0].players.push_back(source.groups[0].sets[0].players[2]);
    Put(41, msr::Write(source, msr::Order::kLittle));
    // The sequence keeps a pointer to this map. Locals are destroyed in reverse order, so
    // declaring the map first keeps it alive longer than the sequence.
    TRepeatTrackerMap trackers;
    XSequenceAnimation *hostAnimation = new XSequenceAnimation(nullptr, 2);
    TMediaHost host(hostAnimation, 1);
    host.trackerMap = &trackers;
    host.useTrackers = 1;
    // The record asks for hiding with a 1, so the 0 here is seen to win over it; the position
    // below likewise replaces (-12, 40).
    host.hideWhenDone = 0;
    host.order = 500;
    host.position = XPoint(7, 8);
    auto sequence = ReadMediaSequence(41, 9, &host);
    EXPECT_EQ(sequence->GetTag(), 9);
    EXPECT_TRUE(sequence->UsesRepeatTrackers());
    EXPECT_EQ(sequence->GetTrackerMap(), &trackers);
    auto *animation =
        dynamic_cast<TSeqAnimMediaPlayer *>(sequence->GetGroup(0)->GetSet(0)->GetPlayer(2));
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->GetAnimation(), hostAnimation);
    EXPECT_TRUE(animation->OwnsAnimation());
    auto *second =
        dynamic_cast<TSeqAnimMediaPlayer *>(sequence->GetGroup(1)->GetSet(0)->GetPlayer(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetAnimation(), hostAnimation);
    // Both players point at one animation, so ownership has to stay with the first; two owners
    // would each take charge of the same object.
    EXPECT_FALSE(second->OwnsAnimation()) << "one owner, however many players use it";
    EXPECT_FALSE(animation->HidesWhenDone());
    EXPECT_EQ(hostAnimation->GetOrder(), 500) << "a record order of 0 lets the host's apply";
    EXPECT_EQ(hostAnimation->GetPosition(), XPoint(7, 8));
    auto *classic =
        dynamic_cast<TClAnimMediaPlayer *>(sequence->GetGroup(0)->GetSet(0)->GetPlayer(3));
    // This record has order 9, not 0, and 500 still replaces it. In the first test, where the host
    // sets no order, the 9 stays.
    EXPECT_EQ(classic->GetAnimation()->GetOrder(), 500) << "the host's order always applies";
}

TEST_F(ReadMediaSequenceTest, FallbackClassicPlayersNeverShareAScript) {
    msr::Player classic;
    classic.type = 1;
    msr::Sequence source;
    // Two identical players compete for the host's single script, so only their position in the
    // set can decide which one gets it.
    source.groups = {msr::Group{{msr::Set{.players = {classic, classic}}}}};
    Put(42, msr::Write(source, msr::Order::kBig));
    auto owned = std::make_unique<TClAnimScript>();
    // The raw pointer is taken before the move, because owned is null afterwards and could no
    // longer identify the script.
    TClAnimScript *script = owned.get();
    TMediaHost host(std::move(owned));
    auto sequence = ReadMediaSequence(42, 0, &host);
    TMediaSet *set = sequence->GetGroup(0)->GetSet(0);
    // The first player takes the script and the second goes without. Asking the host again gives
    // null as well, so the script has left the host and has one owner.
    EXPECT_EQ(static_cast<TClAnimMediaPlayer *>(set->GetPlayer(0))->GetScript(), script);
    EXPECT_EQ(static_cast<TClAnimMediaPlayer *>(set->GetPlayer(1))->GetScript(), nullptr);
    EXPECT_EQ(host.TakeScript(0).get(), nullptr);
}

TEST_F(ReadMediaSequenceTest, DamagedResourcesAreRefusedNamingThem) {
    struct Case {
        const char *what;
        std::string bytes;
    };
    // Starts from a fresh valid sequence for each case and applies one change, so a refusal can be
    // put down to that change and not to an earlier one.
    auto with = [](auto change) {
        msr::Sequence sequence = FullSequence(true);
        change(sequence);
        return msr::Write(sequence, msr::Order::kLittle);
    };
    const std::string whole = msr::Write(FullSequence(true), msr::Order::kBig);
    // The trigger cases follow from the set counts, with triggers counted from 1. In the first
    // group the second set is number 2, so 2 names itself and 3 is beyond its two sets. The second
    // group has one set, so a trigger of 2 is already too high there.
    std::vector<Case> cases = {
        {"truncated", whole.substr(0, whole.size() - 3)},
        {"only the header", whole.substr(0, 4)},
        {"bad header", "\x01\x00\x02\x00" + whole.substr(4)},
        {"no groups", with([](msr::Sequence &s) { s.groups.clear(); })},
        {"a group without sets", with([](msr::Sequence &s) { s.groups[1].sets.clear(); })},
        {"a set without players",
         with([](msr::Sequence &s) { s.groups[1].sets[0].players.clear(); })},
        {"an unknown player type",
         with([](msr::Sequence &s) { s.groups[0].sets[0].players[1].type = 4; })},
        {"an unknown start mode",
         with([](msr::Sequence &s) { s.groups[1].sets[0].startMode = 3; })},
        {"after no set", with([](msr::Sequence &s) { s.groups[0].sets[1].trigger = 0; })},
        {"after itself", with([](msr::Sequence &s) { s.groups[0].sets[1].trigger = 2; })},
        {"after a set the group lacks",
         with([](msr::Sequence &s) { s.groups[0].sets[1].trigger = 3; })},
        {"on a marker of a set the group lacks",
         with([](msr::Sequence &s) { s.groups[1].sets[0].trigger = 2; })},
    };
    // The negative count: patch the count word of the animation player's one id.
    {
        msr::Sequence s = FullSequence(true);
        // With this single player, the id 0x7777 makes a byte pattern that is easy to find: 77 77
        // 00 00 in little-endian order.
        s.groups[0].sets[0].players = {msr::Player::Animation({0x7777})};
        std::string bytes = msr::Write(s, msr::Order::kLittle);
        // The length 4 is passed explicitly because the pattern contains zero bytes, and a plain C
        // string would end at the first of them.
        const size_t at = bytes.find("\x77\x77\x00\x00", 0, 4);
        // Without this check, a pattern that was not found would turn the index arithmetic below
        // into a write far outside the string.
        ASSERT_NE(at, std::string::npos);
        // The count is the 16-bit word just before the first id. Setting both bytes to FF turns 1
        // into -1 as a signed number, whichever byte order is used.
        bytes[at - 2] = '\xFF';
        bytes[at - 1] = '\xFF';
        cases.push_back({"a negative sequence count", bytes});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Put(43, c.bytes);
        // A new host per case keeps anything an earlier read took or set from affecting the next
        // one.
        TMediaHost host;
        // The try block is written out because the message matters too: it must name the type and
        // id of the resource. Returning normally counts as a failure, and an exception of another
        // type is not caught here and fails the test as well.
        try {
            ReadMediaSequence(43, 0, &host);
            ADD_FAILURE() << "read";
        } catch (const CResourceException &error) {
            EXPECT_NE(std::string(error.what()).find("'MSR ' 43"), std::string::npos)
                << error.what();
        }
    }
}

TEST_F(ReadMediaSequenceTest, MissingResourceShowsTheMessageThenThrows) {
    // The application has to be launched before the read, as it is the one that receives the
    // message.
    MessageApp app;
    app.Launch();
    TMediaHost host;
    // Nothing was stored under id 44, so the lookup itself fails, unlike the damaged cases, where
    // bytes are found and then refused.
    EXPECT_THROW(ReadMediaSequence(44, 0, &host), CResourceException);
    // One failed read must show exactly one message; the assertion also guards the access to the
    // first element below.
    ASSERT_EQ(app.shown.size(), 1u);
    EXPECT_EQ(app.shown[0], XString("Unable to find or load a resource!\nID: 44, Type: 'MSR '"));
}

} // namespace
