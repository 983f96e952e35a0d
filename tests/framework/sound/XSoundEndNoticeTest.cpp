#include "framework/sound/XSoundEndNotice.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Each armed notice runs once per end; one armed again from its action waits for the next end,
// and one that an earlier action deletes is never run.
TEST(XSoundEndNoticeTest, AnEndRunsEachArmedNoticeOnceAndSurvivesActionsThatDeleteOrArm) {
    std::vector<int> heard;
    std::unique_ptr<XSoundEndNotice> second;
    XSoundEndNotice *first = nullptr;
    XSoundEndNotice firstNotice([&] {
        heard.push_back(1);
        second.reset();
        first->Arm();
    });
    first = &firstNotice;
    second = std::make_unique<XSoundEndNotice>([&] { heard.push_back(2); });
    XSoundEndNotice idle([&] { heard.push_back(3); });

    XSoundEndNotice::SoundEnded(); // nothing armed
    EXPECT_TRUE(heard.empty());
    firstNotice.Arm();
    second->Arm();
    XSoundEndNotice::SoundEnded();
    EXPECT_EQ(heard, std::vector<int>{1});
    EXPECT_TRUE(firstNotice.IsArmed());
    firstNotice.Disarm();
    XSoundEndNotice::SoundEnded();
    EXPECT_EQ(heard, std::vector<int>{1});
}
