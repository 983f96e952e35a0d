/*
 * Writes small Orb archives to a temporary folder, opens them through fetchers and reads their
 * resources back, both directly and through the resource chain. The first tests cover lookups in
 * both byte orders, then come hand-built broken files that must be refused on opening with a
 * telling message. The rest follow a resource's life: reloading after its fetcher has left the
 * chain, closed archives, and loads and ranged reads on reader threads. Asynchronous tests first
 * wait for the reads and then run the posted callbacks, because completion is reported in that
 * second step.
 */
#include "framework/media/XOrbFetcher.h"

#include "framework/core/XCmdTarget.h"
#include "framework/core/XFile.h"
#include "framework/core/XPostedCallback.h"
#include "framework/core/ZReadStreamThread.h"
#include "framework/media/XOrbResourceRef.h"
#include "framework/media/XResource.h"
#include "framework/media/XResourceStream.h"
#include "tests/framework/media/ResourceTestSupport.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/TempDir.h"
#include "tools/orblib/OrbArchiveWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>

using namespace restest;

namespace {

constexpr uint32_t kPcx = Code("PCX ");
constexpr uint32_t kTex = Code("TEX ");
constexpr uint32_t kWave = Code("WAVE");

// The copy is made while the lock is held, since the data pointer belongs to the resource. Passing
// the size keeps zero bytes and allows an empty resource.
std::string Read(XResource handle) {
    XLocker lock(handle);
    return std::string(static_cast<const char *>(handle.GetData()),
                       static_cast<size_t>(handle.GetSize()));
}

class XOrbFetcherTest : public ChainFixture {
protected:
    // A read that finishes can still post a callback, so the reads are awaited first and the queue
    // is run second. Only then does the base fixture take down the chain.
    void TearDown() override {
        ZReadStreamThread::WaitForPendingReads();
        RunPostedCallbacks();
        ChainFixture::TearDown();
    }

    // Four resources under three types: two ids of one type, one of them negative, a body of 3000
    // bytes and an empty one. Tests rely on the exact texts, such as the 13 characters of "Hello,
    // island".
    static orb::OrbArchiveWriter SampleWriter() {
        orb::OrbArchiveWriter writer;
        writer.Add(kTex, 200010, std::string_view("Hello, island"));
        writer.Add(kTex, -5, std::string_view("minus five"));
        writer.Add(kPcx, 200001, std::string(3000, 'p'));
        writer.Add(kWave, 7, std::string_view(""));
        return writer;
    }
    XFileSpec Write(const std::string &name, const std::vector<uint8_t> &bytes) {
        return XFileSpec(XString(dir_.Write(name, bytes).c_str()));
    }
    XFileSpec WriteSample(const orb::WriteOptions &options = {}) {
        return Write("Harrowme.ORB", SampleWriter().Build(options));
    }

    testsupport::TempDir dir_;
};

TEST_F(XOrbFetcherTest, BothByteOrdersAndBothMagicsServeTheSameResources) {
    for (const bool bigEndian : {false, true}) {
        for (const bool reversed : {false, true}) {
            SCOPED_TRACE(std::string(bigEndian ? "big" : "little") + (reversed ? " BRO" : " ORB"));
            // The version 0x0203 holds the major number in its high byte and the minor in its low
            // byte, hence 2 and 3 below.
            XOrbFetcher *fetcher = MakeOrbFetcher(WriteSample({bigEndian, reversed, 0x0203}));
            AddResourceFetcher(fetcher);
            EXPECT_EQ(fetcher->GetKind(), Code("Orb "));
            EXPECT_EQ(fetcher->IsSwapped(), bigEndian);
            EXPECT_EQ(fetcher->GetVersionMajor(), 2);
            EXPECT_EQ(fetcher->GetVersionMinor(), 3);
            ASSERT_EQ(fetcher->GetEntryCount(), 4);

            EXPECT_EQ(GetResourceSizeInChain(kPcx, 200001), 3000);
            EXPECT_EQ(ResourceToXString(kTex, 200010), XString("Hello, island"));
            EXPECT_EQ(Read(XResource(kTex, -5)), "minus five");
            EXPECT_EQ(Read(XResource(kPcx, 200001)), std::string(3000, 'p'));
            // An empty resource exists and has size 0; a missing one makes the size query throw
            // instead.
            EXPECT_EQ(GetResourceSizeInChain(kWave, 7), 0);
            EXPECT_FALSE(fetcher->HasResource(kTex, 200011));
            // Id 200010 exists, but as TEX, so a match needs both type and id.
            EXPECT_FALSE(fetcher->HasResource(kPcx, 200010));
            // The resource reports the archive's byte order, so that code parsing its contents
            // knows whether to swap.
            EXPECT_EQ(XResource(kTex, -5).IsSwapped(), bigEndian);
            // The chain is emptied before the next round, otherwise a lookup could be answered by
            // this round's archive.
            ReleaseAllResourceFetchers();
        }
    }
}

// The same key is looked up before and after a miss, so nothing a failed search leaves behind may
// spoil the next one. The size 10 is the length of "minus five".
TEST_F(XOrbFetcherTest, LookupsAfterAFailedOneStillFindTheLastEntry) {
    XOrbFetcher *fetcher = MakeOrbFetcher(WriteSample());
    AddResourceFetcher(fetcher);
    SOrbEntry entry{};
    ASSERT_TRUE(fetcher->FindEntry(kTex, -5, entry));
    EXPECT_FALSE(fetcher->FindEntry(kTex, -6, entry));
    ASSERT_TRUE(fetcher->FindEntry(kTex, -5, entry));
    EXPECT_EQ(entry.size, 10);
    EXPECT_EQ(entry.id, -5);
    char buffer[4];
    // FindEntry and HasResource answer false for a missing resource, while these three calls
    // throw. The 4-byte buffer is enough because nothing may be loaded into it.
    EXPECT_THROW(fetcher->GetResourceSize(kTex, 1), CResourceException);
    EXPECT_THROW(fetcher->LoadResource(kTex, 1, buffer), CResourceException);
    EXPECT_THROW(fetcher->MakeRef(kTex, 1), CResourceException);
}

TEST_F(XOrbFetcherTest, EmptyArchiveHasNothing) {
    XOrbFetcher *fetcher = MakeOrbFetcher(Write("empty.orb", orb::OrbArchiveWriter().Build()));
    EXPECT_EQ(fetcher->GetEntryCount(), 0);
    EXPECT_FALSE(fetcher->HasResource(kTex, 0));
    // This fetcher was never added to the chain, so the test has to release it itself.
    fetcher->Release();
}

// Damaged archives are refused when opened, with the file named and what is wrong.
TEST_F(XOrbFetcherTest, DamagedArchivesAreRefusedAtOpen) {
    using testsupport::ByteWriter;
    // Builds the 92-byte header: 28 bytes of fields and 64 zeros. A directory offset of 92
    // therefore places the directory directly behind it.
    auto header = [](uint32_t count, uint32_t directoryOffset) {
        ByteWriter w;
        w.Tag("ORB ").U16LE(0).U16LE(0).U32LE(0).U16LE(0x100).U16LE(0);
        w.U32LE(count).U32LE(0).U32LE(directoryOffset).Zeros(64);
        return w;
    };
    // Appends one directory entry of 20 bytes: type, id, a zero field, size and offset.
    auto entry = [](ByteWriter &w, const char(&type)[5], int32_t id, uint32_t size,
                    uint32_t offset) { w.Tag(type).I32LE(id).U32LE(0).U32LE(size).U32LE(offset); };

    // cause separates two kinds of refusal: endOfFile when the file is too short for its header or
    // directory, generic when the contents contradict themselves. says is a piece of the message
    // that must appear.
    struct Case {
        const char *name;
        std::function<std::vector<uint8_t>()> bytes;
        int32_t cause;
        const char *says;
    };
    // The counts are chosen for their arithmetic: 0x10000000 entries of 20 bytes need over 5 GB,
    // and 0xFFFFFFFF reads as -1 in a signed 32-bit field.
    const std::vector<Case> cases = {
        {"truncated", [] { return std::vector<uint8_t>(40, 0); }, CFileException::endOfFile,
         "too short"},
        {"bad magic",
         [&] {
             std::vector<uint8_t> b = header(0, 92).Bytes();
             b[0] = 'X';
             return b;
         },
         CFileException::generic, "not an Orb archive"},
        {"absurd count", [&] { return header(0x10000000, 92).Bytes(); }, CFileException::endOfFile,
         "runs past the end"},
        {"negative count", [&] { return header(0xFFFFFFFF, 92).Bytes(); }, CFileException::generic,
         "-1 entries"},
        {"directory past the end", [&] { return header(1, 5000).Bytes(); },
         CFileException::endOfFile, "runs past the end"},
        {"entry past the end",
         [&] {
             // The file is 92 + 20 + 10 = 122 bytes long, while the entry claims bytes 115 to 125,
             // so it overshoots by three.
             ByteWriter w = header(1, 92);
             entry(w, "TEX ", 1, 10, 115);
             w.Str("0123456789");
             return w.Bytes();
         },
         CFileException::generic, "lies outside the file"},
        {"entry offset wraps",
         [&] {
             // 0xFFFFFFF8 + 0x10 is 8 when cut to 32 bits, which would seem to lie inside the
             // file. The end has to be computed in a wider type or compared without adding.
             ByteWriter w = header(1, 92);
             entry(w, "TEX ", 1, 0x10, 0xFFFFFFF8);
             return w.Bytes();
         },
         CFileException::generic, "lies outside the file"},
        {"unsorted",
         [&] {
             // Offset 132 is 92 + 2 * 20, the end of the file, and is allowed for size 0. That
             // leaves the order of the ids, 2 before 1, as the only reason to refuse.
             ByteWriter w = header(2, 92);
             entry(w, "TEX ", 2, 0, 132);
             entry(w, "TEX ", 1, 0, 132);
             return w.Bytes();
         },
         CFileException::generic, "not in order"},
        {"twice",
         [&] {
             // Both entries are valid in themselves; only the repeated pair of type and id is
             // wrong, and it gets a message of its own.
             ByteWriter w = header(2, 92);
             entry(w, "PCX ", 1, 0, 132);
             entry(w, "PCX ", 1, 0, 132);
             return w.Bytes();
         },
         CFileException::generic, "a second time"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const XFileSpec fileSpec = Write("bad.orb", c.bytes());
        try {
            // Release is reached only if the open succeeds against expectation; it keeps the
            // fetcher from leaking then.
            MakeOrbFetcher(fileSpec)->Release();
            ADD_FAILURE() << "accepted";
        } catch (const CFileException &e) {
            EXPECT_EQ(e.m_cause, c.cause);
            const std::string what = e.what();
            EXPECT_NE(what.find("bad.orb"), std::string::npos) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
    EXPECT_THROW(MakeOrbFetcher(XFileSpec(XString(dir_.File("missing.orb").c_str()))),
                 CFileException);
}

TEST_F(XOrbFetcherTest, HugeDirectoriesInSparseFilesAreCheckedAsTheyAreRead) {
    // A few good entries, then nothing but a hole: the file is as long as the count claims,
    // so only reading the entries themselves can refuse it. The directory of 2.2 GB must not be
    // cut to 32 bits (it was read as nothing, then parsed as zeros).
    for (const uint32_t count : {50000000u, 110000000u}) {
        // 50000000 entries take 1.0 GB, which still fits a signed 32-bit size; 110000000 take 2.2
        // GB, which does not.
        SCOPED_TRACE(count);
        testsupport::ByteWriter w;
        w.Tag("ORB ").U16LE(0).U16LE(0).U32LE(0).U16LE(0x100).U16LE(0);
        w.U32LE(count).U32LE(0).U32LE(92).Zeros(64);
        w.Tag("TEX ").I32LE(1).U32LE(0).U32LE(0).U32LE(0);
        w.Tag("TEX ").I32LE(2).U32LE(0).U32LE(0).U32LE(0);
        const XFileSpec fileSpec = Write("sparse.orb", w.Bytes());
        // Growing the file fills it with zeros. Entries 0 and 1 hold ids 1 and 2, so entry 2,
        // counted from zero, is the first to read as all zeros and breaks the order.
        std::filesystem::resize_file(dir_.File("sparse.orb"), 92 + uint64_t{count} * 20);
        try {
            MakeOrbFetcher(fileSpec)->Release();
            ADD_FAILURE() << "accepted";
        } catch (const CFileException &e) {
            EXPECT_EQ(e.m_cause, CFileException::generic);
            // The space after the 2 keeps a message about entry 20 or 200 from matching.
            EXPECT_NE(std::string(e.what()).find("not in order at entry 2 "), std::string::npos)
                << e.what();
        }
        std::filesystem::remove(dir_.File("sparse.orb"));
    }
}

TEST_F(XOrbFetcherTest, AFolderOrAFifoInPlaceOfTheArchiveIsRefusedAtOnce) {
    // The folder gets a parent of its own, because the FIFO below uses the same file name directly
    // in dir_.
    const std::string folder = dir_.File("folder/Harrowme.ORB");
    std::filesystem::create_directories(folder);
    const std::string fifo = dir_.File("Harrowme.ORB");
    // Opening a FIFO for reading normally blocks until a writer appears, so a fetcher that opened
    // it without checking the file type would hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::string, const char *> cases[] = {
        {folder, "is a folder"},
        {fifo, "not a regular file"},
    };
    for (const auto &[path, says] : cases) {
        try {
            MakeOrbFetcher(XFileSpec(XString(path.c_str())))->Release();
            ADD_FAILURE() << path << " accepted";
        } catch (const CFileException &e) {
            EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

// The second read cannot be served from memory, as the data was freed, nor by the chain, which is
// empty. It works only because the reference itself keeps the archive open.
TEST_F(XOrbFetcherTest, ReferencesKeepTheirArchiveUsableAfterItLeavesTheChain) {
    EnablePurging(0);
    XOrbFetcher *fetcher = MakeOrbFetcher(WriteSample());
    AddResourceFetcher(fetcher);
    XResource text(kTex, 200010);
    EXPECT_EQ(Read(text), "Hello, island");
    RemoveResourceFetcher(fetcher); // the fetcher is gone
    EXPECT_EQ(GetResourceFetcherCount(), 0);
    EXPECT_GT(text.FreeData(), 0);
    EXPECT_FALSE(text.IsLoaded());
    EXPECT_EQ(Read(text), "Hello, island") << "loads again from the archive";
}

TEST_F(XOrbFetcherTest, AClosedArchiveRefusesReads) {
    XOrbFetcher *fetcher = MakeOrbFetcher(WriteSample());
    AddResourceFetcher(fetcher);
    // The resource is found before the archive is closed but not yet loaded, so the lock below has
    // to go to the file.
    XResource text(kTex, 200010);
    fetcher->Close();
    try {
        text.Lock();
        ADD_FAILURE() << "read from a closed archive";
    } catch (const CFileException &e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    }
    // A lock that throws must not leave the resource counted as locked.
    EXPECT_FALSE(text.IsLocked());
}

// Records that the callback ran. The bool belongs to the test and must outlive the queued
// callback, so the queue is run while it is in scope.
struct Flag : XPostedCallback {
    explicit Flag(bool *ran) : ran_(ran) {}
    void Execute() override { *ran_ = true; }
    bool *ran_;
};

TEST_F(XOrbFetcherTest, AsynchronousLoadCompletesOnTheMainThread) {
    AddResourceFetcher(MakeOrbFetcher(WriteSample({true, false, 0x100})));
    XResource big(kPcx, 200001);
    bool ran = false;
    EXPECT_EQ(big.GetRef()->LoadAsync(new Flag(&ran)), 1);
    // After this wait the data is in memory, but the callback is only queued; the two checks below
    // pin down that gap.
    ZReadStreamThread::WaitForPendingReads();
    EXPECT_FALSE(ran) << "the callback waits for the main thread's queue";
    EXPECT_TRUE(big.IsLoaded());
    RunPostedCallbacks();
    EXPECT_TRUE(ran);
    EXPECT_EQ(Read(big), std::string(3000, 'p'));

    bool again = false;
    // The result 1 covers both a started load and one that was not needed, so it does not promise
    // that the callback will run.
    EXPECT_EQ(big.GetRef()->LoadAsync(new Flag(&again)), 1) << "already loaded: nothing started";
    RunPostedCallbacks();
    EXPECT_FALSE(again);
}

TEST_F(XOrbFetcherTest, AsynchronousLoadWithoutCallbackTellsTheCurrentTarget) {
    struct Target : XCmdTarget {
        int CanBeTarget() override { return 1; }
        int HandleCommand(int32_t command, XCmdTarget *) override {
            commands.push_back(command);
            return 1;
        }
        std::vector<int32_t> commands;
    } target;
    // With no callback given, completion is sent as a command to the current target, so the target
    // must be set before the load.
    ASSERT_EQ(XCmdTarget::SwitchTarget(&target), 1);
    AddResourceFetcher(MakeOrbFetcher(WriteSample()));
    XResource text(kTex, 200010);
    EXPECT_EQ(text.GetRef()->LoadAsync(nullptr), 1);
    EXPECT_EQ(Read(text), "Hello, island") << "a lock waits for the load";
    ZReadStreamThread::WaitForPendingReads();
    RunPostedCallbacks();
    // Exactly one command arrives, even though the lock above already waited for the same load.
    EXPECT_EQ(target.commands, (std::vector<int32_t>{kAsyncReadDoneCommand}));
    // target is a local, so it must stop being the current target before the test returns.
    XCmdTarget::SwitchTarget(nullptr);
}

TEST_F(XOrbFetcherTest, RangedReadsStopAtTheEndOfTheResource) {
    AddResourceFetcher(MakeOrbFetcher(WriteSample()));
    XResource text(kTex, 200010);
    struct Result {
        // Atomic because the reader thread may set it; -1 means that the callback has not run.
        std::atomic<int32_t> count{-1};
    } result;
    std::string buffer(64, '.');
    // Starting at 7 in a resource of 13 bytes leaves 6, whatever the 100 asked for. The buffer
    // holds only 64, so the call depends on that cut.
    text.ReadRangeAsync(
        buffer.data(), 7, 100,
        [](char *, int32_t count, void *user) { static_cast<Result *>(user)->count = count; },
        &result);
    ZReadStreamThread::WaitForPendingReads();
    EXPECT_EQ(result.count, 6);
    // The dot behind the text shows that the byte after the sixth was not touched.
    EXPECT_EQ(buffer.substr(0, 7), "island.");
}

TEST_F(XOrbFetcherTest, BufferedStreamReadsAnArchivedResourceOnReaderThreads) {
    AddResourceFetcher(MakeOrbFetcher(WriteSample()));
    XResourceStream stream(XResource(kTex, 200010), nullptr, 2, 4, false);
    std::string text(13, '\0');
    // The read takes exactly the 13 bytes there are, so AtEnd must hold without another read that
    // comes back empty.
    stream.Read(text.data(), 13);
    EXPECT_EQ(text, "Hello, island");
    EXPECT_TRUE(stream.AtEnd());
}

TEST_F(XOrbFetcherTest, PendingLoadWithNoReaderLeftFailsAtOnce) {
    XResource pending(new StringResourceRef("abc"));
    auto *ref = static_cast<StringResourceRef *>(pending.GetRef());
    ref->ReleaseUser();
    // The load is marked as under way although no reader will ever finish it. Lock has to notice
    // this and throw, because waiting would never end.
    ref->SetLoadPending(true);
    EXPECT_THROW(pending.Lock(), CResourceException);
    EXPECT_FALSE(pending.IsLoaded());
    // The failure is not permanent: once the mark is gone, the same handle loads normally.
    ref->SetLoadPending(false);
    EXPECT_EQ(Read(pending), "abc");
}

} // namespace
