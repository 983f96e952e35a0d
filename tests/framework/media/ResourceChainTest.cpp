/*
 * Exercises resource lookup from the chain of fetchers down to the bytes a handle reads. A lookup
 * asks the newest fetcher first; the one that answers makes a reference and caches it, and handles
 * to the same type and id share that reference, each counting as a user beside the cache. Data is
 * loaded at the first lock, may be purged while the cache is the only user, and is loaded again at
 * the next lock. The fixture empties the chain and turns purging off after each test, so fetchers
 * left in the chain need no cleanup.
 */
#include "framework/media/ResourceChain.h"

#include "framework/core/XInHandleStream.h"
#include "framework/core/XParser.h"
#include "framework/media/XResource.h"
#include "framework/media/XResourceReaderList.h"
#include "tests/framework/media/ResourceTestSupport.h"
#include "tests/support/TestApplication.h"

#include <string>

using namespace restest;

namespace {

// Codes hold exactly four characters, first one highest, so short names are padded: "PCX " is
// 0x50435820.
constexpr uint32_t kPcx = Code("PCX ");
constexpr uint32_t kTex = Code("TEX ");

using MessageApp = testsupport::MessageApplication;

class ResourceChainTest : public ChainFixture {
protected:
    // The chain takes over the new fetcher's first reference. The returned pointer is for
    // inspection only and dangles once the fetcher is removed.
    MemoryFetcher *Add(std::map<std::pair<uint32_t, int32_t>, std::string> resources) {
        auto *fetcher = new MemoryFetcher(std::move(resources));
        AddResourceFetcher(fetcher);
        return fetcher;
    }
    static std::string Bytes(const XResource &handle) {
        // The copy gives a handle that can be locked, and locking is what loads the data. It
        // counts as one more user until the function returns.
        XResource copy(handle);
        XLocker lock(copy);
        return std::string(static_cast<const char *>(copy.GetData()),
                           static_cast<size_t>(copy.GetSize()));
    }
};

TEST_F(ResourceChainTest, NewestFetcherWinsAndRemovalFallsBack) {
    MemoryFetcher *older = Add({{{kTex, 7}, "older"}, {{kTex, 8}, "only old"}});
    MemoryFetcher *newer = Add({{{kTex, 7}, "newer!"}});

    EXPECT_EQ(GetResourceFetcherCount(), 2);
    EXPECT_EQ(GetResourceFetcherAt(0), newer);
    EXPECT_EQ(GetResourceFetcherAt(1), older);
    EXPECT_EQ(GetResourceSizeInChain(kTex, 7), 6);
    EXPECT_EQ(Bytes(XResource(kTex, 7)), "newer!");
    EXPECT_EQ(Bytes(XResource(kTex, 8)), "only old");

    // This deletes the fetcher, so newer must not be used below. Id 7 is now answered by the older
    // one, with 5 bytes instead of 6.
    RemoveResourceFetcher(newer);
    EXPECT_EQ(GetResourceFetcherCount(), 1);
    EXPECT_EQ(GetResourceSizeInChain(kTex, 7), 5);
    EXPECT_EQ(Bytes(XResource(kTex, 7)), "older");
    EXPECT_EQ(ResourceToXString(kTex, 7), XString("older"));
}

TEST_F(ResourceChainTest, EmptyChainFindsNothingAndReportsTheMissingResource) {
    EXPECT_THROW(XResource(kPcx, 200001), CResourceException) << "no application: no message";

    MessageApp app;
    app.Launch();
    EXPECT_EQ(FindResourceInChain(kPcx, 200001), 0);
    char buffer[4];
    EXPECT_THROW(GetResourceSizeInChain(kPcx, 200001), CResourceException);
    EXPECT_THROW(LoadResourceInChain(kPcx, 200001, buffer), CResourceException);
    EXPECT_TRUE(app.shown.empty()) << "the size and load lookups fail without a word";

    // Making a handle is the lookup that shows a message before it throws, and it does so once.
    EXPECT_THROW(XResource(kPcx, 200001), CResourceException);
    ASSERT_EQ(app.shown.size(), 1u);
    EXPECT_EQ(app.shown[0],
              XString("Unable to find or load a resource!\nID: 200001, Type: 'PCX '"));
    EXPECT_EQ(MissingResourceMessage(kTex, -5),
              XString("Unable to find or load a resource!\nID: -5, Type: 'TEX '"));
    // A type that is not text stays a number.
    EXPECT_EQ(MissingResourceMessage(0x01020304, 7),
              XString("Unable to find or load a resource!\nID: 7, Type: 16909060"));
}

TEST_F(ResourceChainTest, NegativeSizeLetsTheNextFetcherAnswer) {
    Add({{{kTex, 1}, "four"}});
    MemoryFetcher *front = Add({{{kTex, 1}, "ignored"}});
    const int32_t unknown = -1;
    // The fetcher keeps a pointer to the local, which must outlive the size query. It still claims
    // to have the resource, so only the negative size passes the question on.
    front->reportedSize = &unknown;
    EXPECT_EQ(GetResourceSizeInChain(kTex, 1), 4);
}

TEST_F(ResourceChainTest, RemovingAFetcherNotInTheChainChangesNothing) {
    Add({{{kTex, 1}, "x"}});
    bool deleted = false;
    auto *stray = new MemoryFetcher();
    stray->deleted = &deleted;
    // The stray's one reference belongs to the test. Had the chain released it here, the Release
    // below would touch a deleted object.
    RemoveResourceFetcher(stray);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(stray->GetRefCount(), 1);
    EXPECT_EQ(GetResourceFetcherCount(), 1);
    stray->Release();
    EXPECT_TRUE(deleted);
}

TEST_F(ResourceChainTest, FetcherIndexOutsideTheChainIsNull) {
    // A fetcher without resources still takes a place in the chain, so index 0 is valid and 1 is
    // just past the end.
    Add({});
    EXPECT_EQ(GetResourceFetcherAt(-1), nullptr);
    EXPECT_EQ(GetResourceFetcherAt(1), nullptr);
    EXPECT_NE(GetResourceFetcherAt(0), nullptr);
}

TEST_F(ResourceChainTest, ReleaseAllTakesTheOldestFirst) {
    std::vector<int> order;
    struct Noting : MemoryFetcher {
        Noting(std::vector<int> *order, int n) : order_(order), n_(n) {}
        ~Noting() override { order_->push_back(n_); }
        std::vector<int> *order_;
        int n_;
    };
    AddResourceFetcher(new Noting(&order, 1));
    AddResourceFetcher(new Noting(&order, 2));
    AddResourceFetcher(new Noting(&order, 3));
    // Released here and not left to the fixture's teardown, which runs after order is gone while
    // the destructors still write to it.
    ReleaseAllResourceFetchers();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(GetResourceFetcherCount(), 0);
}

TEST_F(ResourceChainTest, HandlesShareOneReferenceAndCountAsUsers) {
    MemoryFetcher *fetcher = Add({{{kTex, 1}, "abc"}, {{kTex, 2}, "de"}});
    XResource a(kTex, 1);
    XResource b(kTex, 1);
    EXPECT_EQ(a.GetRef(), b.GetRef());
    EXPECT_EQ(a.GetRef()->GetUserCount(), 3) << "the cache and two handles";
    EXPECT_EQ(fetcher->GetCachedRefCount(), 1);

    b = a; // same reference: unchanged
    EXPECT_EQ(a.GetRef()->GetUserCount(), 3);
    XResource other(kTex, 2);
    // The handle b moves over: the first reference drops from 3 users to 2, and the second rises
    // from 2 to 3 (cache, other and b).
    b = other;
    EXPECT_EQ(a.GetRef()->GetUserCount(), 2);
    EXPECT_EQ(other.GetRef()->GetUserCount(), 3);
    {
        XResource copy(a);
        EXPECT_EQ(a.GetRef()->GetUserCount(), 3);
    }
    EXPECT_EQ(a.GetRef()->GetUserCount(), 2);
}

TEST_F(ResourceChainTest, ReferenceLoadsOnceAndReloadsAfterModuleClose) {
    MemoryFetcher *fetcher = Add({{{kTex, 1}, "abc"}});
    {
        XResource a(kTex, 1);
        XResource b(kTex, 1);
        EXPECT_FALSE(a.IsLoaded());
        EXPECT_EQ(Bytes(a), "abc");
        EXPECT_EQ(Bytes(b), "abc");
        EXPECT_TRUE(a.IsLoaded());
        EXPECT_EQ(fetcher->loads, 1);
        // Drops cached references that have no user but the cache; a and b still hold this one.
        ReleaseUnusedResources();
        EXPECT_EQ(fetcher->GetCachedRefCount(), 1) << "a reference in use stays";
    }
    EXPECT_EQ(fetcher->GetCachedRefCount(), 1) << "the cache keeps it until the module closes";
    ReleaseUnusedResources();
    EXPECT_EQ(fetcher->GetCachedRefCount(), 0);

    // The cache is empty, so this makes a new reference. Its load adds to the same counter as the
    // old one's, hence 2.
    XResource again(kTex, 1);
    EXPECT_EQ(Bytes(again), "abc");
    EXPECT_EQ(fetcher->loads, 2);
}

TEST_F(ResourceChainTest, OnlyTheCacheUsingAReferenceLetsItBePurged) {
    EnablePurging(0);
    MemoryFetcher *fetcher = Add({{{kTex, 1}, std::string(1000, 'x')}});
    // The raw pointer adds no user. It stays valid because the cache holds the reference, even
    // after its data is purged.
    XResourceRef *ref = GetResourceOrFail(kTex, 1);
    ref->Lock();
    ref->Unlock();
    EXPECT_EQ(ref->GetPurgeLevel(), kResourcePurgeLevel);
    {
        XResource user(ref);
        EXPECT_EQ(PurgeOne(nullptr), 0u) << "a reference with an outside user is kept";
        EXPECT_TRUE(user.IsLoaded());
    }
    EXPECT_EQ(PurgeOne(nullptr), 1032u) << "the data and the reference's 32 bytes";
    EXPECT_FALSE(ref->IsLoaded());
    EXPECT_TRUE(ref->IsPurged());

    // Locking a purged reference loads it again.
    XResource user(ref);
    EXPECT_EQ(Bytes(user), std::string(1000, 'x'));
    EXPECT_EQ(fetcher->loads, 2);
}

TEST_F(ResourceChainTest, CachingSweepsPurgedReferencesOnlyTheCacheUses) {
    EnablePurging(0);
    MemoryFetcher *fetcher = Add({{{kTex, 1}, "a"}, {{kTex, 2}, "b"}, {{kTex, 3}, "c"}});
    XResourceRef *first = GetResourceOrFail(kTex, 1);
    first->Lock();
    first->Unlock();
    XResource kept(kTex, 2);
    kept.Lock();
    kept.Unlock();
    // Asks for far more than is loaded, so that everything purgeable goes. The reference held by
    // kept has a second user and stays loaded.
    PurgeMemory(1 << 20);
    EXPECT_TRUE(first->IsPurged());
    EXPECT_EQ(fetcher->GetCachedRefCount(), 2);

    // Purging frees data but leaves the reference cached; caching another one sweeps it out. From
    // here first must not be followed, so the checks look it up by id.
    GetResourceOrFail(kTex, 3);
    EXPECT_EQ(fetcher->FindCachedRef(kTex, 1), nullptr) << "purged and unused: swept";
    EXPECT_EQ(fetcher->FindCachedRef(kTex, 2), kept.GetRef());
    EXPECT_EQ(fetcher->GetCachedRefCount(), 2);
}

TEST_F(ResourceChainTest, ForgetRefDropsOnlyThatReference) {
    MemoryFetcher *fetcher = Add({{{kTex, 1}, "a"}, {{kTex, 2}, "b"}});
    XResource held(kTex, 1);
    GetResourceOrFail(kTex, 2);
    fetcher->ForgetRef(held.GetRef());
    EXPECT_EQ(fetcher->GetCachedRefCount(), 1);
    EXPECT_EQ(held.GetRef()->GetUserCount(), 1) << "the handle is now its only user";
    // A second release here would take away the handle's own user and free the reference under it.
    fetcher->ForgetRef(held.GetRef()); // not cached: nothing
    EXPECT_EQ(held.GetRef()->GetUserCount(), 1);
}

TEST_F(ResourceChainTest, HandlesOutliveTheirFetcher) {
    MemoryFetcher *fetcher = Add({{{kTex, 1}, "abc"}});
    bool deleted = false;
    fetcher->deleted = &deleted;
    XResource held(kTex, 1);
    RemoveResourceFetcher(fetcher);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(held.GetRef()->GetUserCount(), 1);
    // The first load happens after the fetcher is gone. It works because the reference has its own
    // copy of the bytes and shares ownership of the load counter.
    EXPECT_EQ(Bytes(held), "abc");
}

TEST_F(ResourceChainTest, StringOfAResourceKeepsZeroBytes) {
    // The explicit length is needed: built from the literal alone, the string would end at the
    // zero byte.
    Add({{{kTex, 1}, std::string("a\0b", 3)}});
    const XString text = ResourceToXString(kTex, 1);
    ASSERT_EQ(text.GetLength(), 3u);
    EXPECT_EQ(text[1], '\0');
}

TEST_F(ResourceChainTest, TextTablesParseFromTheirResource) {
    Add({{{kTex, 200010}, "// rules\r\n3 /* three */ -4"}});
    XParser parser(new XCScanner(GetResourceHandle(kTex, 200010)));
    EXPECT_EQ(parser.ReadLong(), 3);
    EXPECT_EQ(parser.ReadLong(), -4);
    EXPECT_TRUE(parser.AtEnd());
    EXPECT_THROW(GetResourceHandle(kTex, 1), CResourceException);
}

TEST_F(ResourceChainTest, InputHandleStreamsReadACopyOfTheResource) {
    Add({{{Code("DAT "), 3}, std::string("\x12\x34\x56\x78", 4)}});
    XInHandleStream stream(Code("DAT "), 3, 0, true);
    // The low byte comes first: 0x12 + 0x34 * 256 = 0x3412. Reading two bytes leaves the handle's
    // size at 4.
    EXPECT_EQ(stream.ReadUShort(), 0x3412);
    EXPECT_EQ(stream.GetHandle().GetSize(), 4);
    EXPECT_THROW(XInHandleStream(Code("DAT "), 4, 0, true), CResourceException);
}

TEST_F(ResourceChainTest, TypeNamesAreTheFirstThreeCharactersUnlessRegistered) {
    EXPECT_EQ(ResourceTypeName(kPcx), XString("PCX"));
    EXPECT_EQ(ResourceTypeName(Code("WAVE")), XString("WAV"));
    RegisterResourceTypeName(Code("IMG#"), "IMS");
    EXPECT_EQ(ResourceTypeName(Code("IMG#")), XString("IMS"));
}

TEST_F(ResourceChainTest, ReaderListsAskTheChainNewestFirst) {
    Add({{{Code("IMG "), 5}, "old"}});
    Add({{{kPcx, 5}, "new"}});
    XResourceReaderList<uint32_t> readers;
    readers.Register(Code("IMG "), [](uint32_t type, int32_t) { return type; });
    readers.Register(kPcx, [](uint32_t type, int32_t) { return type; });
    // Each callback returns its type, which shows the one chosen. PCX wins although it was
    // registered second, because its fetcher is newer; an id nobody has gives 0 and no exception.
    EXPECT_EQ(readers.Create(5), kPcx);
    EXPECT_EQ(readers.Create(6), 0u);
}

} // namespace

namespace {

TEST_F(ResourceChainTest, MemoryHandleReferenceFreesOnlyUnlockedData) {
    XResource handle(new StringResourceRef(std::string(100, 'd')));
    XResourceRef *ref = handle.GetRef();
    // A new reference starts with one user, its creator. Give that up only after the handle has
    // joined, or the count would reach zero first.
    ref->ReleaseUser(); // the handle is its only user
    EXPECT_FALSE(handle.IsLoaded());
    EXPECT_EQ(handle.FreeData(), kNothingFreed) << "nothing loaded";
    handle.Lock();
    EXPECT_TRUE(handle.IsLoaded());
    EXPECT_FALSE(handle.CanPurge(nullptr));
    EXPECT_EQ(handle.FreeData(), kNothingFreed) << "locked: kept";
    // 100 bytes of data plus 32 for the reference; FreeData below returns only the 100.
    EXPECT_EQ(handle.GetMemorySize(), 132);
    handle.Unlock();
    EXPECT_TRUE(handle.CanPurge(nullptr));
    EXPECT_EQ(handle.FreeData(), 100);
    EXPECT_FALSE(handle.IsLoaded());
    EXPECT_EQ(handle.GetMemorySize(), 32);
}

TEST_F(ResourceChainTest, AFailedFirstUserAddsNoUser) {
    struct Refusing : StringResourceRef {
        using StringResourceRef::StringResourceRef;
        // Throws while the handle is joining. A constructor that throws gets no destructor call,
        // so a user already counted would never be released; the count must still be the creator's
        // 1.
        void ForbidPurge() override { throw CFileException(CFileException::fileNotFound); }
    };
    auto *ref = new Refusing("x");
    EXPECT_THROW(XResource{ref}, CFileException);
    EXPECT_EQ(ref->GetUserCount(), 1);
    ref->ReleaseUser();
}

} // namespace
