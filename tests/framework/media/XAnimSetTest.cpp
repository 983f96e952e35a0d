/*
 * Tests sets that pack many members into one resource, from their byte layout to their lifetime.
 * SetBytes builds the packed form, a memory fetcher serves it, and XAnimSet handles to the same
 * type and id share one registered XAnimSetRef. Lock copies the members into a program-wide store
 * that counts pins per member, whereas opening the ref puts the set itself into the resource chain
 * to serve members from its own data. Registered sets and member copies outlive the handles, so
 * the fixture empties both before its base class tears down.
 */
#include "framework/media/XAnimSet.h"

#include "framework/media/XOrbFetcher.h"
#include "framework/media/XSetResourceRef.h"
#include "platform/Exceptions.h"
#include "tests/framework/media/ResourceTestSupport.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/TempDir.h"
#include "tools/orblib/OrbArchiveWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using restest::Code;

constexpr uint32_t kImgSet = Code("IMG#");
constexpr uint32_t kImg = Code("IMG ");

struct Member {
    int32_t id;
    std::string bytes;
};

// A set resource: count, table (id, size, offset), then the members' bytes; in either byte
// order, with the table entries optionally bent to point elsewhere.
std::string SetBytes(const std::vector<Member> &members, bool bigEndian = false,
                     int32_t countOverride = -1, int32_t badOffsetFor = -1) {
    // With kFrames the table ends at 4 + 12 * 3 = 40, so the members lie at offsets 40, 49 and 59.
    testsupport::ByteWriter w;
    // The override changes the count word alone; the table still has one entry for each real
    // member, so the two disagree.
    const int32_t count = countOverride >= 0 ? countOverride : static_cast<int32_t>(members.size());
    w.U32(static_cast<uint32_t>(count), bigEndian);
    uint32_t offset = 4 + 12 * static_cast<uint32_t>(members.size());
    for (const Member &m : members) {
        w.U32(static_cast<uint32_t>(m.id), bigEndian);
        w.U32(static_cast<uint32_t>(m.bytes.size()), bigEndian);
        // 100000 points far past the end of these small sets. The running offset goes on as usual,
        // so the other entries stay right.
        w.U32(m.id == badOffsetFor ? 100000 : offset, bigEndian);
        offset += static_cast<uint32_t>(m.bytes.size());
    }
    for (const Member &m : members) {
        // Member bytes are the same in both byte orders; just the count and the table are swapped.
        w.Str(m.bytes);
    }
    return std::string(w.Bytes().begin(), w.Bytes().end());
}

using restest::SwappedFetcher;

const std::vector<Member> kFrames = {{1, "frame one"}, {2, "frame two!"}, {3, "three"}};

class AnimSetTest : public restest::ChainFixture {
protected:
    void SetUp() override {
        archive_ = new restest::MemoryFetcher;
        archive_->Put(kImgSet, 200000, SetBytes(kFrames));
        AddResourceFetcher(archive_);
    }
    void TearDown() override {
        // The handles were locals of the test body and are gone by now, their pins with them, so
        // the sets count as unused here.
        ReleaseUnusedSets();
        GetMemberCopyStore().Clear();
        ChainFixture::TearDown();
    }

    static std::string Copied(int32_t id) {
        // Goes straight to the copy store, so the bytes seen are the loaded copies and not the
        // set's packed data.
        const XMemHandle bytes = GetMemberCopyStore().GetMember(kImg, id);
        return std::string(bytes.GetPtr(), static_cast<size_t>(bytes.GetSize()));
    }
    static int32_t Pins(int32_t id) { return GetMemberCopyStore().GetPinCount(kImg, id); }

    restest::MemoryFetcher *archive_ = nullptr;
};

TEST_F(AnimSetTest, LockPinsEveryFrameAndTheSetDataIsFreed) {
    XAnimSet frames(kImgSet, 200000);
    XAnimSetRef *set = frames.GetSet();
    ASSERT_EQ(set->GetMemberCount(), 3);
    // A non-zero argument pins the members as well as loading them. PinAll then finds this
    // handle's pins in place and adds none, which is why the count below is 1 and not 2.
    frames.Lock(1);
    frames.PinAll();
    frames.FreeSetData();
    for (const Member &m : kFrames) {
        EXPECT_EQ(Copied(m.id), m.bytes);
        EXPECT_EQ(Pins(m.id), 1);
    }
    EXPECT_FALSE(set->IsDataLoaded()) << "the packed data is freed";
    EXPECT_EQ(archive_->FindCachedRef(kImgSet, 200000)->GetUserCount(), 1)
        << "only the archive's cache holds the set resource: it can be purged";
    EXPECT_EQ(set->GetOpenCount(), 0);
    EXPECT_EQ(GetResourceFetcherCount(), 1) << "the set left the chain";

    frames.Unlock();
    EXPECT_EQ(Pins(1), 0);
    EXPECT_FALSE(frames.IsPinned(0));
    EXPECT_EQ(Copied(1), "frame one") << "unpinned members stay loaded until released";
    // Dropping the last pin frees nothing by itself; this call is what removes the unpinned
    // copies.
    GetMemberCopyStore().ReleaseUnused();
    EXPECT_FALSE(GetMemberCopyStore().IsMemberLoaded(kImg, 1));
}

TEST_F(AnimSetTest, WhileOpenTheSetServesItsMembersFromItsOneResource) {
    XAnimSet frames(kImgSet, 200000);
    XAnimSetRef *set = frames.GetSet();
    // Taken after GetSet, so the read of the set's index is not counted.
    const int loadsBefore = archive_->loads;
    // While the opener lives, the set stands first in the chain and answers for its members' ids.
    ZSetOpener open(*set);
    EXPECT_EQ(GetResourceFetcherAt(0), set);
    EXPECT_EQ(GetResourceSizeInChain(kImg, 2), 10);
    XResource member(kImg, 2);
    {
        XLocker lock(member);
        // The length is given because the member's bytes lie packed with no terminator after them.
        EXPECT_EQ(std::string(static_cast<const char *>(member.GetData()), 10), "frame two!");
        EXPECT_TRUE(set->IsDataLocked()) << "a locked member locks the set data";
        EXPECT_EQ(set->FreeData(), 0);
    }
    // The member's lock ended with the block, so it is now the open state by itself that makes
    // FreeData return 0.
    EXPECT_EQ(set->FreeData(), 0) << "an open set keeps its data";
    EXPECT_EQ(archive_->loads, loadsBefore) << "no further archive reads";
    EXPECT_FALSE(set->HasResource(kImg, 9));
    // Asking by id for a member the set lacks throws, but an index out of range gives null or 0
    // quietly. Index 3 is one past the last of the three frames.
    EXPECT_THROW(set->GetResourceSize(kImg, 9), CResourceException);
    EXPECT_EQ(set->GetMemberData(3), nullptr);
    EXPECT_EQ(set->GetMemberSize(-1), 0);
}

TEST_F(AnimSetTest, AnEmptyMemberNeedsNoBuffer) {
    // Member 4 has size 0, so both table entries carry the same offset, 4 + 12 * 2 = 28.
    archive_->Put(kImgSet, 8, SetBytes({{4, ""}, {5, "x"}}));
    XAnimSet frames(kImgSet, 8);
    XAnimSetRef *set = frames.GetSet();
    ZSetOpener open(*set);
    EXPECT_EQ(set->GetResourceSize(kImg, 4), 0);
    set->LoadResource(kImg, 4, nullptr); // copies nothing, from or to nowhere
    XResource member(kImg, 4);
    XLocker lock(member);
    EXPECT_EQ(member.GetSize(), 0);
}

TEST_F(AnimSetTest, ASwappedSetIsConvertedOncePerLoad) {
    auto *swapped = new SwappedFetcher;
    swapped->PutSwapped(kImgSet, 300000, SetBytes(kFrames, /*bigEndian=*/true));
    AddResourceFetcher(swapped);

    XAnimSet frames(kImgSet, 300000);
    XAnimSetRef *set = frames.GetSet();
    EXPECT_TRUE(set->IsSwapped());
    ASSERT_EQ(set->GetMemberCount(), 3);
    EXPECT_EQ(set->GetMemberId(2), 3);
    int32_t size = 0;
    // A second conversion would turn the size 10 (0x0000000A) into 0x0A000000, or 167772160.
    set->GetMemberInfo(kImg, 2, &size, nullptr); // loaded already: not converted again
    EXPECT_EQ(size, 10);

    for (int round = 0; round < 2; ++round) {
        // The purge takes the set resource's data; the next lock loads and converts it again.
        swapped->FindCachedRef(kImgSet, 300000)->MarkPurged();
        // An argument of 0 loads the members without pinning them, so the release below can remove
        // them.
        frames.Lock(0);
        EXPECT_FALSE(set->IsDataLoaded());
        EXPECT_EQ(Copied(2), "frame two!") << "round " << round;
        // Without this the next lock would find its members still loaded and would not open the
        // set, and the purge would go unnoticed.
        GetMemberCopyStore().ReleaseUnused();
    }
    EXPECT_EQ(swapped->loads, 3) << "the index, then one load after each purge";
}

// Pins belong to a handle, and the store adds them up: two locked handles make a count of 2, and
// unlocking one leaves the other's pin in force.
TEST_F(AnimSetTest, TwoHandlesShareOneSetWithTheirOwnPins) {
    XAnimSet first(kImgSet, 200000);
    first.Lock(1);
    const int loadsAfterFirst = archive_->loads;
    XAnimSet second(kImgSet, 200000);
    EXPECT_EQ(second.GetSet(), first.GetSet());
    second.Lock(1);
    EXPECT_EQ(archive_->loads, loadsAfterFirst) << "all loaded already: the set is not opened";
    EXPECT_EQ(Pins(1), 2);
    first.Unlock();
    EXPECT_EQ(Pins(1), 1);
    EXPECT_TRUE(second.IsPinned(0));
}

TEST_F(AnimSetTest, LockWithoutKeepLeavesMembersLoadedButUnpinned) {
    XAnimSet frames(kImgSet, 200000);
    frames.Lock(0);
    EXPECT_EQ(Copied(3), "three");
    EXPECT_EQ(Pins(3), 0);
    EXPECT_FALSE(frames.IsPinned(2));
}

TEST_F(AnimSetTest, EmptySetPinsNothingAndOpensNothing) {
    // An empty set is nothing but its count word, four zero bytes.
    archive_->Put(kImgSet, 7, SetBytes({}));
    XAnimSet empty(kImgSet, 7);
    // Counted after construction, which had to read the set to learn that it is empty.
    const int loads = archive_->loads;
    empty.Lock(1);
    EXPECT_EQ(archive_->loads, loads);
    EXPECT_FALSE(empty.GetSet()->HasResource(kImg, 0));
}

TEST_F(AnimSetTest, MemberTypesFollowTheSetTypeAndTheFirstEntryWins) {
    // Both entries have id 5 but differ in length, 5 and 6 bytes, so the size of 5 checked below
    // shows which one was found.
    archive_->Put(Code("WAV#"), 1, SetBytes({{5, "first"}, {5, "second"}}));
    archive_->Put(Code("IMA#"), 1, SetBytes({{6, "adpcm"}}));
    XAnimSet waves(Code("WAV#"), 1);
    XAnimSet ima(Code("IMA#"), 1);
    EXPECT_TRUE(waves.GetSet()->HasResource(Code("WAVE"), 5));
    // The set answers for its members' type, not for the type it is stored under.
    EXPECT_FALSE(waves.GetSet()->HasResource(Code("WAV#"), 5));
    EXPECT_TRUE(ima.GetSet()->HasResource(Code("IMA "), 6));
    EXPECT_EQ(waves.GetSet()->GetResourceSize(Code("WAVE"), 5), 5);
    EXPECT_NE(dynamic_cast<XSoundSetRef *>(ima.GetSet()), nullptr);
}

TEST_F(AnimSetTest, RefusesUnknownTypesMissingAndDamagedSets) {
    // No resource of this type was stored either, so the exception's type shows that the set type
    // is checked first.
    EXPECT_THROW(XAnimSet(Code("TXT#"), 1), CNotSupportedException);
    EXPECT_THROW(XAnimSet(kImgSet, 404), CResourceException);
    // Three kinds of damage: an offset past the end, a count of 5000 whose table would need 4 + 12
    // * 5000 = 60004 bytes, and a resource too short to hold even the count.
    archive_->Put(kImgSet, 1, SetBytes(kFrames, false, -1, /*badOffsetFor=*/2));
    archive_->Put(kImgSet, 2, SetBytes(kFrames, false, /*countOverride=*/5000));
    archive_->Put(kImgSet, 3, std::string("\x01\x00", 2));
    for (int32_t id : {1, 2, 3}) {
        try {
            XAnimSet damaged(kImgSet, id);
            ADD_FAILURE() << "set " << id << " was accepted";
        } catch (const CResourceException &e) {
            // The message must name the set's type, so that a damaged archive can be traced.
            EXPECT_NE(std::string(e.what()).find("'IMG#'"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(XAnimSetRef::Find(kImgSet, 1), nullptr) << "a refused set is not registered";
}

TEST_F(AnimSetTest, ReleasingUnusedSetsNeverPullsASetFromUnderAHandle) {
    // Held by pointer so that the handle can be ended in the middle of the test.
    auto frames = std::make_unique<XAnimSet>(kImgSet, 200000);
    XAnimSetRef *set = frames->GetSet();
    frames->Lock(1);
    ReleaseUnusedSets();
    // A set in use does leave the registry, so a later lookup misses it, but its handle keeps the
    // object alive.
    EXPECT_EQ(XAnimSetRef::Find(kImgSet, 200000), nullptr);
    EXPECT_EQ(set->GetMemberCount(), 3) << "still alive for its handle";
    frames.reset(); // unpins and lets go of the set
    EXPECT_EQ(Pins(1), 0);

    { XAnimSet again(kImgSet, 200000); }
    // The handle is gone but its set stays registered for reuse until the next release.
    EXPECT_EQ(XAnimSetRef::GetRegisteredCount(), 1);
    ReleaseUnusedSets();
    EXPECT_EQ(XAnimSetRef::GetRegisteredCount(), 0);
}

TEST_F(AnimSetTest, FramesFromAnArchiveOfEitherByteOrder) {
    testsupport::TempDir dir;
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian archive" : "little-endian archive");
        orb::OrbArchiveWriter writer;
        writer.Add(kImgSet, 400000, SetBytes(kFrames, bigEndian));
        const std::string path = dir.File(bigEndian ? "be.orb" : "le.orb");
        writer.Write(path, orb::WriteOptions{bigEndian});
        XOrbFetcher *archive = MakeOrbFetcher(XFileSpec(XString(path.c_str())));
        AddResourceFetcher(archive);

        {
            XAnimSet frames(kImgSet, 400000);
            EXPECT_EQ(frames.GetSet()->IsSwapped(), bigEndian);
            for (int round = 0; round < 2; ++round) {
                frames.Lock(1);
                frames.PinAll();
                frames.FreeSetData();
                for (const Member &m : kFrames) {
                    EXPECT_EQ(Copied(m.id), m.bytes) << "round " << round;
                }
                frames.Unlock();
                // With the copies gone and the archive's data purged, the second round has to read
                // and, for big-endian, convert the set once more.
                GetMemberCopyStore().ReleaseUnused();
                // The purge takes the archive's copy of the set; the next lock reads it again.
                archive->FindCachedRef(kImgSet, 400000)->MarkPurged();
            }
        }
        // Both passes use id 400000. The old set must leave the registry and the old archive the
        // chain, or the second pass could be served the first one's data.
        ReleaseUnusedSets();
        RemoveResourceFetcher(archive);
    }
}

} // namespace
