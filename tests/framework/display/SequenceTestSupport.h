#pragma once
// The layer scene with sound: a device that holds every play until the test ends it, the
// shared channel table, two wave sounds, and sequence resources in either byte order (those in
// the other order come from a fetcher that says its resources are swapped).

#include "framework/display/XSequence.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XAnimSetRef.h"
#include "framework/sound/XChannelSound.h"
#include "framework/sound/XSound.h"
#include "framework/sound/XSoundRef.h"
#include "framework/sound/XSoundServices.h"
#include "tests/framework/display/LayerTestSupport.h"
#include "tests/framework/sound/ChannelTestSupport.h"
#include "tests/framework/sound/SoundServicesFixture.h"
#include "tests/support/AnimResourceBuilder.h"

#include <memory>
#include <string>
#include <vector>

namespace seqtest {

using testsupport::AnimCell;
using testsupport::AnimFrame;
using testsupport::AnimResourceBuilder;
using testsupport::SetCell;

constexpr int32_t kSoundA = 40;
constexpr int32_t kSoundB = 41;

using restest::SwappedFetcher;

class SequenceScene : public layertest::LayerScene {
protected:
    void SetUp() override {
        LayerScene::SetUp();
        sounds_ = channeltest::StartSoundServices(device_);
        for (int32_t id : {kSoundA, kSoundB}) {
            fetcher_->Put(kWaveSoundType, id, channeltest::Wave(1, 22050, 16, 4410));
        }
        swapped_ = new SwappedFetcher;
        AddResourceFetcher(swapped_);
    }
    void TearDown() override {
        channeltest::StopSoundServices(sounds_, device_);
        ReleaseUnusedSets();
        LayerScene::TearDown();
    }

    // The sequence resource (kSequenceType, id), stored in the chosen byte order.
    void PutAnim(int32_t id, const AnimResourceBuilder &anim, bool bigEndian) {
        if (bigEndian) {
            swapped_->PutSwapped(kSequenceType, id, anim.BuildString(true));
        } else {
            fetcher_->Put(kSequenceType, id, anim.BuildString(false));
        }
    }
    // Ends every play the device holds, as the end of the sounds would.
    void FinishSounds() {
        while (!device_.playing.empty()) {
            device_.Finish(device_.playing.begin()->first);
        }
    }
    // The ids of the sounds the device plays now, by channel.
    std::vector<int32_t> PlayingIds() const {
        std::vector<int32_t> ids;
        for (const auto &[channel, reader] : device_.playing) {
            const auto *sound = dynamic_cast<const XSound *>(reader->GetUserObject());
            ids.push_back(sound != nullptr ? sound->GetId() : 0);
        }
        return ids;
    }

    channeltest::HoldingDevice device_;
    std::unique_ptr<XSoundServices> sounds_;
    SwappedFetcher *swapped_ = nullptr;
};

} // namespace seqtest
