/*
 * Checks how sound handles share references by id, when an unused reference stays cached or is
 * purged, and how a resource type and creator are chosen for an id. The fixture registers creators
 * that make a counting fake or nothing, and each test puts memory fetchers into the resource chain
 * for the ids it needs. Constructing or preloading a sound then goes through the chain and the
 * creators to a fake whose static counters show what was made, loaded and deleted.
 */
#include "framework/sound/XSound.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XOutHandleStream.h"
#include "framework/core/XPurgeList.h"
#include "framework/core/XReanimator.h"
#include "framework/sound/XSoundRef.h"
#include "platform/Exceptions.h"
#include "tests/framework/media/ResourceTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using restest::Code;
using restest::MemoryFetcher;

namespace {

// A reference that records which creator made it and counts its loads.
class FakeSoundRef : public XSoundRef {
public:
    FakeSoundRef(uint32_t type, int32_t id) : XSoundRef(id), type_(type) { ++alive; }
    ~FakeSoundRef() override { --alive; }
    int32_t GetDuration() override { return 0; }
    int32_t PlayOn(CSoundChannel *, XSound *, int32_t, uint32_t) override { return 0; }
    int64_t Purge() override { return XSoundRef::Purge() + 1000; }
    void DoLock(void *context) override {
        ++loads;
        XSoundRef::DoLock(context);
        MarkLoaded();
    }
    uint32_t type_;

    static inline int alive = 0;
    static inline int loads = 0;
};

XSoundRef *MakeFake(uint32_t type, int32_t id) {
    return new FakeSoundRef(type, id);
}
XSoundRef *MakeNothing(uint32_t, int32_t) {
    return nullptr;
}

// The unchecked cast holds because MakeFake is the one registered creator here that returns an
// object.
uint32_t TypeOf(const XSound &sound) {
    return static_cast<FakeSoundRef *>(sound.GetRef())->type_;
}

class XSoundTest : public restest::ChainFixture {
protected:
    // The order of registration matters: when one fetcher holds an id under several types, 'WVS '
    // is tried before 'IMA ', and 'IMA ' before 'WAVE'.
    void SetUp() override {
        ClearSoundCreators();
        RegisterSoundCreator(Code("WVS "), &MakeNothing);
        RegisterSoundCreator(Code("IMA "), &MakeFake);
        RegisterSoundCreator(Code("WAVE"), &MakeFake);
        // This counter only ever grows, so each test starts it again; alive is balanced by the
        // constructor and destructor instead.
        FakeSoundRef::loads = 0;
    }
    // The test body's handles are already gone here, so the purge can delete every reference the
    // test left in the map before the next test looks up the same ids.
    void TearDown() override {
        PurgeUnusedSounds();
        ClearSoundCreators();
        restest::ChainFixture::TearDown();
    }

    // A fetcher at the head of the chain holding the given (type, id) pairs.
    MemoryFetcher *AddFetcher(std::vector<std::pair<uint32_t, int32_t>> held) {
        auto *fetcher = new MemoryFetcher;
        for (const auto &[type, id] : held) {
            fetcher->Put(type, id, "x");
        }
        AddResourceFetcher(fetcher);
        return fetcher;
    }
};

TEST_F(XSoundTest, HandlesOfOneIdShareOneCountedReference) {
    AddFetcher({{Code("WAVE"), 5}});
    {
        XSound first(5);
        XSound second(5);
        XSound copy(first);
        EXPECT_EQ(first.GetRef(), second.GetRef());
        EXPECT_EQ(copy.GetRef(), first.GetRef());
        EXPECT_EQ(first.GetRef()->GetUseCount(), 3);
        EXPECT_EQ(first.GetId(), 5);
        EXPECT_FALSE(first.GetRef()->IsPurgeCandidate()); // used: never purged
    }
    // Unused, but cached in the map until something deletes it.
    XSoundRef *ref = FindSoundRef(5);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->GetUseCount(), 0);
    EXPECT_EQ(IsSoundLoaded(5), 1);
    EXPECT_EQ(FakeSoundRef::alive, 1);
}

TEST_F(XSoundTest, PurgeUnusedSoundsSparesUsedOnes) {
    AddFetcher({{Code("WAVE"), 1}, {Code("WAVE"), 2}, {Code("IMA "), 3}});
    XSound playing(1);
    { XSound gone(2); }
    // No handle is left on 3, nor on 2 after the block above, yet both stay in the map beside 1,
    // which makes the count 3.
    PreloadSound(3);
    ASSERT_EQ(GetSoundRefCount(), 3);

    PurgeUnusedSounds();

    EXPECT_EQ(GetSoundRefCount(), 1);
    EXPECT_EQ(FindSoundRef(1), playing.GetRef());
    EXPECT_EQ(IsSoundLoaded(2), 0);
    EXPECT_EQ(FakeSoundRef::alive, 1);
}

TEST_F(XSoundTest, MemoryPurgeDeletesOnlyUnusedReferences) {
    EnablePurging(0);
    AddFetcher({{Code("WAVE"), 1}, {Code("WAVE"), 2}});
    XSound used(1);
    used.Preload();
    PreloadSound(2);
    ASSERT_EQ(FakeSoundRef::loads, 2);

    PurgeMemory(1u << 30);

    EXPECT_EQ(IsSoundLoaded(2), 0);
    EXPECT_EQ(FindSoundRef(1), used.GetRef());
    // A fresh handle on the purged id makes a fresh reference.
    XSound again(2);
    EXPECT_EQ(again.GetRef()->GetUseCount(), 1);
}

TEST_F(XSoundTest, PreloadedReferenceIsFoundWithoutTheFetchers) {
    MemoryFetcher *fetcher = AddFetcher({{Code("WAVE"), 9}});
    PreloadSound(9);
    EXPECT_EQ(FakeSoundRef::loads, 1);
    RemoveResourceFetcher(fetcher);
    XSound sound(9); // no fetcher holds it any more; the map does
    EXPECT_EQ(sound.GetId(), 9);
    PreloadSound(404); // no such id: nothing happens
    EXPECT_EQ(IsSoundLoaded(404), 0);
}

TEST_F(XSoundTest, FirstFetcherDecidesAndWithinItTheCreatorOrder) {
    AddFetcher({{Code("IMA "), 2}});                                       // later in the chain
    // For id 1 the head holds both types, and 'IMA ' wins by creator order. For id 2 the head
    // holds only 'WAVE', which wins although the later fetcher has the earlier type.
    AddFetcher({{Code("WAVE"), 1}, {Code("IMA "), 1}, {Code("WAVE"), 2}}); // head
    XSound both(1);
    EXPECT_EQ(TypeOf(both), Code("IMA "));
    XSound earlier(2);
    EXPECT_EQ(TypeOf(earlier), Code("WAVE"));
}

TEST_F(XSoundTest, UnknownIdOrFailingCreatorThrows) {
    AddFetcher({{Code("WVS "), 7}, {Code("WAVE"), 7}, {Code("TEXT"), 8}});
    EXPECT_THROW(XSound(7), CResourceException); // 'WVS ' decides and makes nothing
    EXPECT_THROW(XSound(8), CResourceException); // not a sound type
    EXPECT_THROW(XSound(9), CResourceException);
    // A failed construction must leave no entry behind, or a later lookup of the id would find it.
    EXPECT_EQ(GetSoundRefCount(), 0);
    EXPECT_EQ(HasSoundCreator(Code("IMA ")), 1);
    EXPECT_EQ(HasSoundCreator(Code("TEXT")), 0);
}

TEST_F(XSoundTest, StreamedSoundReplacesItsReference) {
    AddFetcher({{Code("WAVE"), 11}, {Code("WAVE"), 12}});
    RegisterSoundClasses();
    RegisterSoundClasses(); // once is enough
    ASSERT_TRUE(XReanimator::Get().IsRegistered(MakeFourCharCode("Snd ")));

    XOutHandleStream out;
    // The temporary handle ends with this statement, so reference 12 is back at no uses and the
    // read below brings it to one.
    XSound(12).WriteTo(out);
    const XMemHandle bytes = out.GetHandle();
    XSound sound(11);
    XSoundRef *old = sound.GetRef();
    XInHandleStream in(bytes);
    sound.ReadFrom(in);

    EXPECT_EQ(sound.GetId(), 12);
    // The old pointer can still be read because a reference that loses its last handle stays in
    // the map until a purge.
    EXPECT_EQ(old->GetUseCount(), 0);
    EXPECT_EQ(sound.GetRef()->GetUseCount(), 1);
}

} // namespace
