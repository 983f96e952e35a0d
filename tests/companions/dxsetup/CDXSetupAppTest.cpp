/*
 * Checks how CDXSetupApp turns the result of a DirectX setup call into at most one message box.
 * The app is given two callables, one that sets up and one that shows text, and InitInstance
 * drives both. The first test passes lambdas that record their arguments; the later ones pass
 * platform::DirectXSetupA, whose library check goes through a probe that a test can replace.
 */
#include "companions/dxsetup/CDXSetupApp.h"

#include "platform/DirectXSetup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Call {
    void *owner;
    std::string root;
    uint32_t flags;
};

TEST(CDXSetupAppTest, EachKnownFailureIsToldOnceAndSuccessIsSilent) {
    struct Case {
        int32_t result;
        const char *message; // null: no box
    };
    // The results run from -14 to 2. Being negative is not enough for a box: -10 and -14 have no
    // text and must stay as silent as 0, 1 and 2.
    const Case cases[] = {
        {0, nullptr},
        {1, nullptr},
        {-1, "DirectX does not support the Windows version on the system."},
        {-2, "One of the required source files could not be found."},
        {-3, "A file's size could not be verified or was incorrect."},
        {-4, "A file's date and time could not be verified or were incorrect."},
        {-5, "A file's version could not be verified or was incorrect."},
        {-6, "The setup program ran out of disk space during installation."},
        {-7, "A required .inf file could not be found."},
        {-8, "The setup program could not find the working directory."},
        {-9, "An internal error occurred."},
        {-10, nullptr},
        {-11, "The operating system on your system is not currently supported."},
        {-12, "The Cancel button was pressed before the application was fully installed."},
        {-13, "The version of Windows NT on the system does not have all the DirectX 3 "
              "components installed."},
        {-14, nullptr},
        {2, nullptr},
    };
    for (const Case &c : cases) {
        std::vector<Call> calls;
        std::vector<std::string> boxes;
        CDXSetupApp app(
            [&](void *owner, const char *root, uint32_t flags) {
                calls.push_back({owner, root, flags});
                return c.result;
            },
            [&](const std::string &text) { boxes.push_back(text); });
        // InitInstance returns false on success and failure alike, which in the MFC convention
        // ends the program without entering a message loop.
        EXPECT_FALSE(app.InitInstance());
        // An assertion, not an expectation, because the next lines index calls[0].
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].owner, nullptr);
        EXPECT_EQ(calls[0].root, "");
        EXPECT_EQ(calls[0].flags, 0xA3Fu);
        if (c.message != nullptr) {
            EXPECT_EQ(boxes, std::vector<std::string>{c.message}) << c.result;
        } else {
            EXPECT_TRUE(boxes.empty()) << c.result;
        }
    }
}

class SetupBackendTest : public ::testing::Test {
protected:
    // The probe is set through a free function and outlives the test that set it. The one below
    // captures a local vector by reference, so an empty probe has to take its place before another
    // test runs.
    ~SetupBackendTest() override { platform::SetSetupLibraryProbeForTesting({}); }

    std::vector<std::string> Run() {
        std::vector<std::string> boxes;
        CDXSetupApp app(platform::DirectXSetupA,
                        [&](const std::string &text) { boxes.push_back(text); });
        app.InitInstance();
        return boxes;
    }
};

TEST_F(SetupBackendTest, WithTheSoundLibraryPresentTheSetUpIsSilent) {
    EXPECT_EQ(platform::DirectXSetupA(nullptr, "", CDXSetupApp::kSetupFlags),
              platform::kSetupSuccess);
    EXPECT_TRUE(Run().empty());
}

TEST_F(SetupBackendTest, AMissingLibraryIsAMissingSourceFile) {
    std::vector<std::string> asked;
    // The probe notes the name it is asked for and answers false, which makes the library look
    // absent on any machine.
    platform::SetSetupLibraryProbeForTesting([&](const char *name) {
        asked.emplace_back(name);
        return false;
    });
    // The expected text is looked up from code -2, so this ties the backend's failure to that code
    // whatever the wording is.
    EXPECT_EQ(Run(), std::vector<std::string>{CDXSetupApp::SetupErrorMessage(-2)});
    EXPECT_EQ(asked, std::vector<std::string>{platform::kSoundInputLibrary});
    // Display and play components alone need no library of their own.
    EXPECT_EQ(platform::DirectXSetupA(nullptr, "",
                                      platform::kSetupDirectDraw | platform::kSetupDirect3D |
                                          platform::kSetupDirectPlay),
              platform::kSetupSuccess);
}

} // namespace
