#include "framework/display/XSequence.h"

#include "framework/media/XAnimSet.h"
#include "platform/Exceptions.h"
#include "tests/framework/display/SequenceTestSupport.h"
#include "tests/support/ByteWriter.h"

#include <climits>
#include <functional>

using namespace seqtest;
using layertest::kBigSpriteId;
using layertest::kSmallSpriteId;
using layertest::kStaticSpriteId;

namespace {

constexpr int32_t kAnimId = 500;

// Three tracks: frame 0 sets track 0 only (the loader sets the others), frame 1 moves track 1,
// frame 2 carries the sounds; durations 0 and -4 play as 1 ms.
AnimResourceBuilder ThreeFrames() {
    AnimResourceBuilder anim(3);
    anim.Reference("PCX ", kSmallSpriteId).Reference("WAV#", 7, true);
    AnimCell unchanged;
    unchanged.sprite = kSmallSpriteId;
    anim.Frame(AnimFrame()
                   .Lasting(0)
                   .Cue(5)
                   .Track(0, SetCell(kBigSpriteId, -3, 7, 2, -1))
                   .Track(1, unchanged));
    anim.Frame(AnimFrame().Lasting(-4).Track(1, SetCell(kSmallSpriteId, 300, -300)));
    anim.Frame(AnimFrame().Lasting(250).Sounds(kSoundA, kSoundB));
    return anim;
}

class XSequenceTest : public SequenceScene, public ::testing::WithParamInterface<bool> {
protected:
    bool BigEndian() const { return GetParam(); }
    std::unique_ptr<XSequence> FromMemory(const AnimResourceBuilder &anim) {
        const std::vector<uint8_t> bytes = anim.Build(BigEndian());
        return std::make_unique<XSequence>(bytes.data(), static_cast<int32_t>(bytes.size()), 77,
                                           BigEndian());
    }
};

INSTANTIATE_TEST_SUITE_P(ByteOrders, XSequenceTest, ::testing::Values(false, true),
                         [](const auto &order) { return order.param ? "Swapped" : "Native"; });

TEST_P(XSequenceTest, LoadsEveryFieldInEitherByteOrderAndFixesDurationsAndFrameZero) {
    std::vector<std::pair<const char *, std::function<void(AnimResourceBuilder &)>>> layouts = {
        {"sized frame table", [](AnimResourceBuilder &) {}},
        {"frame table size 0", [](AnimResourceBuilder &a) { a.ZeroFrameTableSize(); }},
        {"padded frame table", [](AnimResourceBuilder &a) { a.FrameTablePadding(12); }},
    };
    for (auto &[name, shape] : layouts) {
        SCOPED_TRACE(name);
        AnimResourceBuilder anim = ThreeFrames();
        shape(anim);
        PutAnim(kAnimId, anim, BigEndian());
        // From the chain (with the archive's swap flag), under an alternate id, and from memory.
        XSequence fromChain(kSequenceType, kAnimId, 9001);
        EXPECT_EQ(fromChain.GetID(), 9001);
        std::unique_ptr<XSequence> fromMemory = FromMemory(anim);
        for (XSequence *seq : {&fromChain, fromMemory.get()}) {
            ASSERT_TRUE(seq->HasData());
            EXPECT_EQ(seq->GetFrameCount(), 3);
            EXPECT_EQ(seq->GetTrackCount(), 3);
            ASSERT_EQ(seq->GetEntryCount(), 2);
            EXPECT_EQ(seq->GetEntryType(0), MakeFourCharCode("PCX "));
            EXPECT_EQ(seq->GetEntryID(0), kSmallSpriteId);
            EXPECT_EQ(seq->GetEntryType(1), MakeFourCharCode("WAV#"));
            EXPECT_EQ(seq->GetEntryID(1), 7);
            EXPECT_EQ(seq->GetFrameDuration(0), 1);
            EXPECT_EQ(seq->GetFrameDuration(1), 1);
            EXPECT_EQ(seq->GetFrameDuration(2), 250);
            EXPECT_EQ(seq->GetFrameCue(0), 5);
            EXPECT_EQ(seq->GetFrameSound(2, 1), kSoundA);
            EXPECT_EQ(seq->GetFrameSound(2, 2), kSoundB);
            const XSequenceCell first = seq->GetCell(0, 0);
            EXPECT_EQ(first.spriteID, kBigSpriteId);
            EXPECT_EQ(first.x, -3);
            EXPECT_EQ(first.y, 7);
            EXPECT_EQ(first.widthChange, 2);
            EXPECT_EQ(first.heightChange, -1);
            // Every track is set in frame 0, unchanged ones too; later frames keep their flags.
            EXPECT_NE(seq->GetCell(0, 1).changed, 0);
            EXPECT_EQ(seq->GetCell(0, 1).spriteID, kSmallSpriteId);
            EXPECT_NE(seq->GetCell(0, 2).changed, 0);
            EXPECT_EQ(seq->GetCell(1, 0).changed, 0);
            EXPECT_EQ(seq->GetCell(1, 1).x, 300);
            EXPECT_EQ(seq->GetCell(1, 1).y, -300);
            EXPECT_FALSE(seq->AtEnd());
        }
    }
}

TEST_P(XSequenceTest, RefusesADamagedResourceWithItsNameAndStaysEmpty) {
    struct Case {
        const char *name;
        std::function<void(AnimResourceBuilder &)> damage;
        int32_t cut; // bytes taken off the end
        const char *why;
    };
    const std::vector<Case> cases = {
        {"shorter than the header", {}, 1000, "shorter than its 52-byte header"},
        {"negative frame count", [](auto &a) { a.frameCountField = -1; }, 0, "negative"},
        {"negative table size", [](auto &a) { a.firstTableSizeField = -8; }, 0, "negative"},
        {"frame table too small", [](auto &a) { a.frameTableSizeField = 40; }, 0, "too small"},
        {"huge track count", [](auto &a) { a.trackCountField = INT_MAX; }, 0, "do not fit"},
        {"one frame more than the table", [](auto &a) { a.frameCountField = 4; }, 0, "too small"},
        {"one frame more",
         [](auto &a) {
             a.ZeroFrameTableSize();
             a.frameCountField = 4;
         },
         0, "tables need"},
        {"huge reference table", [](auto &a) { a.firstTableSizeField = INT_MAX - 7; }, 0,
         "tables need"},
        {"one byte short", {}, 1, "tables need"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AnimResourceBuilder anim = ThreeFrames();
        if (c.damage) {
            c.damage(anim);
        }
        std::vector<uint8_t> bytes = anim.Build(BigEndian());
        bytes.resize(bytes.size() > static_cast<size_t>(c.cut) ? bytes.size() - c.cut : 20);
        const auto size = static_cast<int32_t>(bytes.size());
        try {
            XSequence seq(bytes.data(), size, 77, BigEndian());
            ADD_FAILURE() << "loaded";
        } catch (const CResourceException &e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("The sequence 'ANIM' 77 is damaged"), std::string::npos)
                << message;
            EXPECT_NE(message.find(c.why), std::string::npos) << message;
        }
        // A sequence that held a good resource is left empty by a damaged one.
        std::unique_ptr<XSequence> seq = FromMemory(ThreeFrames());
        EXPECT_THROW(seq->Load(bytes.data(), size, BigEndian()), CResourceException);
        EXPECT_FALSE(seq->HasData());
        EXPECT_EQ(seq->GetTrackCount(), 0);
        EXPECT_TRUE(seq->AtEnd());
    }
    // Through the chain the message names the resource's own id.
    AnimResourceBuilder anim = ThreeFrames();
    anim.frameCountField = 9;
    PutAnim(kAnimId, anim, BigEndian());
    EXPECT_THROW(
        {
            try {
                XSequence seq(kSequenceType, kAnimId, 0);
            } catch (const CResourceException &e) {
                EXPECT_NE(std::string(e.what()).find("'ANIM' 500"), std::string::npos);
                throw;
            }
        },
        CResourceException);
}

TEST_P(XSequenceTest, TrackStatesAccumulateFromTheReadPositionAndRestartForAnEarlierFrame) {
    std::unique_ptr<XSequence> seq = FromMemory(ThreeFrames());
    auto states = [&](int32_t frame, int32_t count) {
        std::vector<XSequenceCell> cells(5);
        for (auto &cell : cells) {
            cell.spriteID = 99; // what the caller's tracks showed before
        }
        seq->GetTrackStates(frame, count, cells.data());
        return cells;
    };

    // Frame 1 from the start: frame 0's cells, then track 1 moved by frame 1; the caller's
    // tracks beyond the sequence's three are cleared.
    std::vector<XSequenceCell> cells = states(1, 5);
    EXPECT_EQ(seq->GetCurrentFrame(), 1);
    EXPECT_EQ(cells[0].spriteID, kBigSpriteId);
    EXPECT_EQ(cells[1].x, 300);
    EXPECT_NE(cells[2].changed, 0);
    EXPECT_EQ(cells[2].spriteID, 0);
    EXPECT_NE(cells[3].changed, 0);
    EXPECT_EQ(cells[3].spriteID, 0);
    EXPECT_NE(cells[4].changed, 0);

    // Onwards from the read position: frame 2 changes nothing, and nothing is cleared.
    cells = states(1000, 5);
    EXPECT_EQ(seq->GetCurrentFrame(), 2); // frame 1000 of three shows the last
    EXPECT_EQ(cells[0].changed, 0);
    EXPECT_EQ(cells[3].changed, 0);

    // Back to frame 0: read again from the start, the extra tracks cleared again.
    cells = states(0, 5);
    EXPECT_EQ(seq->GetCurrentFrame(), 0);
    EXPECT_EQ(cells[1].spriteID, kSmallSpriteId);
    EXPECT_EQ(cells[1].x, 0);
    EXPECT_NE(cells[4].changed, 0);

    // A caller with fewer tracks gets only its own.
    cells = states(1, 1);
    EXPECT_NE(cells[0].changed, 0);
    EXPECT_EQ(cells[1].spriteID, 99);
    EXPECT_EQ(cells[1].changed, 0);
}

TEST_P(XSequenceTest, AdvancePlaysDueFramesBackToBackUntilASoundTimesThemFromTheClock) {
    std::unique_ptr<XSequence> seq = FromMemory(ThreeFrames());
    std::vector<XSequenceCell> cells(3);
    int32_t cues[32];
    int32_t next = 0;
    int32_t s1 = 0;
    int32_t s2 = 0;
    int32_t cueCount = 0;
    const int32_t start = GetAnimationClock();

    // At the start time only frame 0 is due (frame 1 follows 1 ms later).
    seq->Advance(&next, start, 3, cells.data(), &s1, &s2, &cueCount, cues, 32);
    EXPECT_EQ(seq->GetCurrentFrame(), 1);
    EXPECT_EQ(next, start + 1);
    ASSERT_EQ(cueCount, 1);
    EXPECT_EQ(cues[0], 5);
    EXPECT_EQ(cells[0].spriteID, kBigSpriteId);

    // Much later: frames 1 and 2 are due; frame 2's sounds time the next frame from the
    // present, not from where frame 2 was due.
    host_.Wait(1000);
    const int32_t now = GetAnimationClock();
    cueCount = 0;
    seq->Advance(&next, now, 3, cells.data(), &s1, &s2, &cueCount, cues, 32);
    EXPECT_TRUE(seq->AtEnd());
    EXPECT_EQ(cueCount, 0);
    EXPECT_EQ(s1, kSoundA);
    EXPECT_EQ(s2, kSoundB);
    EXPECT_EQ(next, now + 250);

    // Played at once to the end (kNotScheduled), no sound is collected.
    seq->SetCurrentFrame(0);
    s1 = s2 = cueCount = 0;
    seq->Advance(&next, kNotScheduled, 3, cells.data(), &s1, &s2, &cueCount, cues, 32);
    EXPECT_TRUE(seq->AtEnd());
    EXPECT_EQ(s1, 0);
    EXPECT_EQ(s2, 0);
    EXPECT_EQ(cueCount, 1);
}

TEST_P(XSequenceTest, AdvanceNeverOverrunsTheCueArrayAndLosesNoCue) {
    AnimResourceBuilder anim(1);
    for (int32_t i = 1; i <= 40; ++i) {
        anim.Frame(AnimFrame().Lasting(1).Cue(i));
    }
    std::unique_ptr<XSequence> seq = FromMemory(anim);
    XSequenceCell cell;
    int32_t cues[33];
    cues[32] = -1; // a guard just past the array given
    int32_t next = 0;
    int32_t s1 = 0;
    int32_t s2 = 0;
    std::vector<int32_t> seen;
    while (!seq->AtEnd()) {
        int32_t cueCount = 0;
        seq->Advance(&next, kNotScheduled, 1, &cell, &s1, &s2, &cueCount, cues, 32);
        ASSERT_LE(cueCount, 32);
        seen.insert(seen.end(), cues, cues + cueCount);
    }
    EXPECT_EQ(cues[32], -1);
    ASSERT_EQ(seen.size(), 40u);
    for (int32_t i = 0; i < 40; ++i) {
        EXPECT_EQ(seen[i], i + 1);
    }
}

TEST_P(XSequenceTest, FindNextChangeLooksAheadFromATimeWithoutMovingTheReadPosition) {
    AnimResourceBuilder anim(2);
    anim.Frame(AnimFrame().Lasting(100).Track(0, SetCell(kBigSpriteId)));
    anim.Frame(AnimFrame().Lasting(50));        // starts at 100, does nothing
    anim.Frame(AnimFrame().Lasting(30).Cue(8)); // 150
    anim.Frame(
        AnimFrame().Lasting(20).Sounds(0, kSoundB).Track(1, SetCell(kSmallSpriteId, 4))); // 180
    std::unique_ptr<XSequence> seq = FromMemory(anim);
    seq->SetCurrentFrame(1);
    XSequenceCell cells[2];
    int32_t at = -1, s1 = -1, s2 = -1, cue = -1;

    ASSERT_TRUE(seq->FindNextChange(0, &at, 2, cells, &s1, &s2, &cue));
    EXPECT_EQ(at, 150); // frame 1 starts after 0 but changes nothing
    EXPECT_EQ(cue, 8);
    EXPECT_EQ(cells[0].changed, 0);
    ASSERT_TRUE(seq->FindNextChange(150, &at, 2, cells, &s1, &s2, &cue));
    EXPECT_EQ(at, 180);
    EXPECT_EQ(cue, 0);
    EXPECT_EQ(s2, kSoundB);
    EXPECT_EQ(cells[1].x, 4);
    EXPECT_FALSE(seq->FindNextChange(180, &at, 2, cells, &s1, &s2, &cue));
    // Frame 0 starts at 0, not after -1... -1 is before it, so frame 0 is found.
    ASSERT_TRUE(seq->FindNextChange(-1, &at, 2, cells, &s1, &s2, &cue));
    EXPECT_EQ(at, 0);
    EXPECT_EQ(cells[0].spriteID, kBigSpriteId);
    EXPECT_EQ(seq->GetCurrentFrame(), 1);
}

// A sprite set of one GCD picture, 8 x 8 of colour 140.
std::string SpriteSet(int32_t memberId) {
    imagewriter::Picture picture{8, 8, std::vector<uint8_t>(64, 140)};
    const std::vector<uint8_t> image = imagewriter::WriteGcd(picture, 9, {});
    testsupport::ByteWriter w;
    w.U32LE(1).U32LE(static_cast<uint32_t>(memberId));
    w.U32LE(static_cast<uint32_t>(image.size())).U32LE(16).Bytes(image);
    return std::string(w.Bytes().begin(), w.Bytes().end());
}

TEST_P(XSequenceTest, PreloadLocksSetsLoadsSpritesAndSoundsAndSkipsOtherTypes) {
    fetcher_->Put(kSpriteSetType, 300, SpriteSet(31));
    AnimResourceBuilder anim(1);
    anim.Reference("IMG#", 300).Reference("IMG ", kStaticSpriteId);
    anim.Reference("WAVE", kSoundA, true).Reference("TEXT", 12345, true);
    anim.Frame(AnimFrame());
    std::unique_ptr<XSequence> seq = FromMemory(anim);
    ASSERT_EQ(IsSpriteLoaded(kStaticSpriteId), 0);
    ASSERT_EQ(IsSoundLoaded(kSoundA), 0);

    // The first read from frame 0 preloads.
    XSequenceCell cell;
    seq->GetTrackStates(0, 1, &cell);
    EXPECT_TRUE(seq->IsPreloaded());
    ASSERT_NE(seq->GetEntrySet(0), nullptr);
    EXPECT_TRUE(seq->GetEntrySet(0)->IsPinned(0));
    EXPECT_EQ(seq->GetEntrySet(1), nullptr);
    EXPECT_EQ(IsSpriteLoaded(kStaticSpriteId), 1);
    EXPECT_EQ(IsSoundLoaded(kSoundA), 1);

    // Unlocking and locking again goes through the set's pins; deleting the sequence lets go.
    seq->UnlockSets(true);
    EXPECT_FALSE(seq->GetEntrySet(0)->IsPinned(0));
    seq->UnlockSets(false);
    EXPECT_TRUE(seq->GetEntrySet(0)->IsPinned(0));
    seq.reset();
    ReleaseUnusedSets();
    EXPECT_EQ(XAnimSetRef::Find(kSpriteSetType, 300), nullptr);
}

TEST_P(XSequenceTest, AFailedPreloadIsDroppedAndTriedAgainByTheNextReadFromFrameZero) {
    AnimResourceBuilder anim(1);
    anim.Reference("IMG#", 301).Reference("IMG ", 777).Reference("WAVE", kSoundB);
    anim.Frame(AnimFrame().Track(0, SetCell(kSmallSpriteId)));
    std::unique_ptr<XSequence> seq = FromMemory(anim);
    XSequenceCell cell;
    // Set 301 is missing (the sets are given up), then sprite 777 (the preload is given up
    // before the sound): the sequence still reads.
    seq->GetTrackStates(0, 1, &cell);
    EXPECT_FALSE(seq->IsPreloaded());
    EXPECT_EQ(seq->GetEntrySet(0), nullptr);
    EXPECT_EQ(IsSoundLoaded(kSoundB), 0);
    EXPECT_EQ(cell.spriteID, kSmallSpriteId);

    fetcher_->Put(kSpriteSetType, 301, SpriteSet(32));
    PutImage(777, 4, 4, [](int32_t, int32_t) { return 9; });
    seq->GetTrackStates(0, 1, &cell);
    EXPECT_TRUE(seq->IsPreloaded());
    ASSERT_NE(seq->GetEntrySet(0), nullptr);
    EXPECT_TRUE(seq->GetEntrySet(0)->IsPinned(0));
    EXPECT_EQ(IsSpriteLoaded(777), 1);
    EXPECT_EQ(IsSoundLoaded(kSoundB), 1);
}

} // namespace
