#pragma once
// Shared pieces of the text tests: an archive of text resources put in the fetcher chain for
// one test, and an embedded object that records nothing but its kind.

#include "framework/core/XFileSpec.h"
#include "framework/core/XPurgeList.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/XOrbFetcher.h"
#include "tests/support/TempDir.h"
#include "text/CTextBuffer.h"
#include "text/EmbedObj.h"
#include "tools/orblib/OrbArchiveWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace texttest {

class TestObject : public EmbedObj {
public:
    TestObject() : EmbedObj(MakeFourCharCode("test"), 0, 0) {}
};

// Puts an archive of the given resources at the head of the chain; the chain is emptied after
// the test.
class ArchiveFixture : public ::testing::Test {
protected:
    void TearDown() override {
        ReleaseAllResourceFetchers();
        DisablePurging();
    }
    void Open(const orb::OrbArchiveWriter &writer) {
        const std::string path = dir_.Write("Texts.ORB", writer.Build());
        AddResourceFetcher(MakeOrbFetcher(XFileSpec(XString(path.c_str()))));
    }

    testsupport::TempDir dir_;
};

inline std::string Text(const CTextBuffer &text) {
    return std::string(text.GetChars(), static_cast<size_t>(text.GetLength()));
}

} // namespace texttest
