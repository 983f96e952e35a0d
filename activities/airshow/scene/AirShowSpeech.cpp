/*
 * Queues spoken sentences as sound ids and plays them one at a time, with the engine sound on a
 * separate channel. SayEvent only adds ids; they are heard as repeated calls of SpeakNext find the
 * speech channel idle and take the next one.
 */
#include "activities/airshow/scene/AirShowSpeech.h"

namespace {

// Spoken sentences: which events name the plane first, and their details.
constexpr int32_t kCannotAffordClimb = 690054;
constexpr int32_t kTrickOnGround = 690055;
constexpr int32_t kTrickOnGroundTail = 690056;
constexpr int32_t kCannotAffordTrick = 690057;
constexpr int32_t kRefuelInAir = 690058;
constexpr int32_t kAlreadyThere = 690062;
constexpr int32_t kNoDetail = 690040;
constexpr int32_t kLevelDetail = 690096;
constexpr int32_t kTrickDetail = 690044;
constexpr int32_t kCostDetail = 690088;

} // namespace

void AirShowSpeech::SpeakNext() {
    if (speechChannel_.IsPlaying() != 0 || queue_.empty()) {
        return;
    }
    const int32_t id = queue_.front();
    // The id leaves the queue whether or not its sound can play, so a bad one cannot hold up the
    // rest.
    queue_.pop_front();
    speechChannel_.Play(id);
}

bool AirShowSpeech::IsSpeaking() const {
    // Still true in the gap between two sentences, when the channel is idle but ids are waiting.
    return speechChannel_.IsPlaying() != 0 || !queue_.empty();
}

void AirShowSpeech::Stop(int32_t flag) {
    speechChannel_.Stop();
    while (!queue_.empty()) {
        queue_.pop_back();
    }
    // With a zero flag the engine sound plays on, since only the speech channel was stopped above.
    if (flag != 0) {
        StopAllSoundChannels();
    }
}

void AirShowSpeech::SayEvent(int32_t event, int32_t plane, int32_t value) {
    auto say = [this](int32_t id) { queue_.push_back(id); };
    switch (event) {
    case kRanDry:
    case kCannotAffordClimb:
    case kTrickOnGround:
    case kCannotAffordTrick:
    case kRefuelInAir:
    case kAlreadyThere:
        say(kPlaneName + plane);
        break;
    default:
        break;
    }
    say(event);
    switch (event) {
    case kCannotAffordClimb:
    case kAlreadyThere:
        // For kAlreadyThere with plane 2 and value 3 the queue gets 690036, 690062, 690099; with
        // value 0 the last is 690040.
        say(value != 0 ? kLevelDetail + value : kNoDetail);
        break;
    case kTrickOnGround:
        // The trick falls inside the sentence, so a tail follows it: trick 4 adds 690048 and then
        // 690056.
        say(kTrickDetail + value);
        say(kTrickOnGroundTail);
        break;
    case kCannotAffordTrick:
        say(kCostDetail + value);
        break;
    default:
        break;
    }
}

void AirShowSpeech::PlayEngineSound(int32_t n) {
    if (n != 0 && engineSoundEnabled_ != 0) {
        engineChannel_.Play(kEngineSound + n);
    } else {
        // Reached for 0 and also when engine sound is disabled, so a hum already playing ends in
        // both cases.
        StopEngineSound();
    }
}

void AirShowSpeech::StopEngineSound() {
    engineChannel_.Stop();
}
