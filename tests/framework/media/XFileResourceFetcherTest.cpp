/*
 * Checks a resource fetcher that serves loose files from a folder, named by resource id and type,
 * alone and in a chain with an archive. The tests write files into a temporary folder, put a
 * fetcher for it in the chain and read through a resource handle or the fetcher itself. Some
 * rewrite a file after its size was taken, to show that the size learned first still holds.
 */
#include "framework/media/XFileResourceFetcher.h"

#include "framework/core/XPostedCallback.h"
#include "framework/core/ZReadStreamThread.h"
#include "framework/media/XFileResourceRef.h"
#include "framework/media/XOrbFetcher.h"
#include "framework/media/XResource.h"
#include "tests/framework/media/ResourceTestSupport.h"
#include "tests/support/TempDir.h"
#include "tools/orblib/OrbArchiveWriter.h"

#include <gtest/gtest.h>

#include <string>

using namespace restest;

namespace {

constexpr uint32_t kPcx = Code("PCX ");
constexpr uint32_t kTex = Code("TEX ");

// The string is built before the lock is released, so the caller gets a copy that no longer
// depends on the resource's memory.
std::string Read(XResource handle) {
    XLocker lock(handle);
    return std::string(static_cast<const char *>(handle.GetData()),
                       static_cast<size_t>(handle.GetSize()));
}

class XFileResourceFetcherTest : public ChainFixture {
protected:
    // A read still running can post a callback, so reads are awaited first, callbacks run next and
    // the base fixture goes last.
    void TearDown() override {
        ZReadStreamThread::WaitForPendingReads();
        RunPostedCallbacks();
        ChainFixture::TearDown();
    }
    XFileResourceFetcher *AddFolder() {
        XFileResourceFetcher *fetcher =
            MakeFileResourceFetcher(XDirSpec(XString(dir_.Path().string().c_str())));
        AddResourceFetcher(fetcher);
        return fetcher;
    }

    testsupport::TempDir dir_;
};

TEST_F(XFileResourceFetcherTest, FilesAreNamedByIdAndTypeWhateverTheirCase) {
    EXPECT_EQ(XFileResourceFetcher::FileName(kTex, -5), XString("-5.TEX"));
    // The extension takes three characters of the type, so WAVE becomes WAV.
    EXPECT_EQ(XFileResourceFetcher::FileName(Code("WAVE"), 9), XString("9.WAV"));
    EXPECT_EQ(XFileResourceFetcher::FileName(Code("../x"), 1), XString());

    dir_.Write("200001.pcx", std::string("picture"));
    dir_.Write("-5.TEX", std::string("text"));
    dir_.Write("1..", std::string("outside"));
    XFileResourceFetcher *fetcher = AddFolder();
    EXPECT_EQ(fetcher->GetKind(), Code("File"));
    EXPECT_TRUE(fetcher->HasResource(kPcx, 200001));
    EXPECT_EQ(GetResourceSizeInChain(kPcx, 200001), 7);
    EXPECT_EQ(Read(XResource(kTex, -5)), "text");
    EXPECT_FALSE(fetcher->HasResource(Code("../x"), 1));
    EXPECT_FALSE(fetcher->HasResource(kTex, 5));
    try {
        fetcher->GetResourceSize(kTex, 5);
        ADD_FAILURE() << "sized a missing file";
    } catch (const CFileException &e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    }
}

TEST_F(XFileResourceFetcherTest, FolderAddedLaterOverridesTheArchiveUntilRemoved) {
    orb::OrbArchiveWriter writer;
    writer.Add(kTex, 1, std::string_view("from the archive"));
    const std::string archive = dir_.File("Harrowme.ORB");
    writer.Write(archive);
    AddResourceFetcher(MakeOrbFetcher(XFileSpec(XString(archive.c_str()))));
    dir_.Write("1.TEX", std::string("loose"));
    XFileResourceFetcher *folder = AddFolder();

    // Each read makes a new handle, so the second one searches the chain again and finds the
    // archive's copy once the folder is gone.
    EXPECT_EQ(Read(XResource(kTex, 1)), "loose");
    RemoveResourceFetcher(folder);
    EXPECT_EQ(Read(XResource(kTex, 1)), "from the archive");
}

TEST_F(XFileResourceFetcherTest, ReferenceKeepsTheSizeItWasMadeWithAndOpensWhileUsed) {
    const std::string path = dir_.Write("3.TEX", std::string("12345"));
    AddFolder();
    XResourceRef *ref = GetResourceOrFail(kTex, 3);
    auto *fileRef = static_cast<XFileResourceRef *>(ref);
    EXPECT_FALSE(fileRef->GetFile().IsOpen());
    {
        XResource user(ref);
        EXPECT_TRUE(fileRef->GetFile().IsOpen()) << "the first outside user opens the file";
        // The file grows to nine bytes while in use, yet the read gives the first five, the size
        // taken when the reference was made.
        dir_.Write("3.TEX", std::string("123456789"));
        EXPECT_EQ(Read(user), "12345");
    }
    EXPECT_FALSE(fileRef->GetFile().IsOpen()) << "the last one's leaving closes it";
}

TEST_F(XFileResourceFetcherTest, LoadNeverOverrunsTheSizeLastReported) {
    dir_.Write("4.TEX", std::string("abc"));
    XFileResourceFetcher *fetcher = AddFolder();
    const int32_t size = fetcher->GetResourceSize(kTex, 4);
    dir_.Write("4.TEX", std::string("abcdefgh"));
    // LoadResource is given no length, so it must keep to the 3 bytes reported before; the extra #
    // at the end would show a fourth byte being written.
    std::string block(static_cast<size_t>(size) + 1, '#');
    fetcher->LoadResource(kTex, 4, block.data());
    EXPECT_EQ(block, "abc#");
}

TEST_F(XFileResourceFetcherTest, AsynchronousLoadAndRangedReadOfALooseFile) {
    std::string bytes(50000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Since 7 is odd, the pattern repeats only every 256 bytes, so data read from a slightly
        // wrong offset would not match.
        bytes[i] = static_cast<char>(i * 7);
    }
    dir_.Write("8.WAV", std::vector<uint8_t>(bytes.begin(), bytes.end()));
    AddFolder();
    XResource sound(Code("WAVE"), 8);
    struct Flag : XPostedCallback {
        explicit Flag(bool *ran) : ran_(ran) {}
        void Execute() override { *ran_ = true; }
        bool *ran_;
    };
    bool ran = false;
    EXPECT_EQ(sound.GetRef()->LoadAsync(new Flag(&ran)), 1);
    EXPECT_EQ(Read(sound), bytes) << "a lock waits for the load";
    ZReadStreamThread::WaitForPendingReads();
    RunPostedCallbacks();
    EXPECT_TRUE(ran);

    std::string part(100, '.');
    std::atomic<int32_t> got{-1};
    // Reading 100 bytes from 49950 in a file of 50000 yields 50. The count is there once the reads
    // have finished, without running posted callbacks, unlike the flag above.
    sound.ReadRangeAsync(
        part.data(), 49950, 100,
        [](char *, int32_t count, void *user) {
            *static_cast<std::atomic<int32_t> *>(user) = count;
        },
        &got);
    ZReadStreamThread::WaitForPendingReads();
    EXPECT_EQ(got, 50);
    EXPECT_EQ(part.substr(0, 50), bytes.substr(49950));
}

} // namespace
