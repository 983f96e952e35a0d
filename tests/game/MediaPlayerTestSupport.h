#pragma once
// What the media player tests share: a one-player sequence to start, and the scene the
// animation players play in, with a callback that logs what the sequence reports.

#include "framework/core/XPostedCallback.h"
#include "framework/core/XTimerMgr.h"
#include "game/TMediaGroup.h"
#include "game/TMediaSeqCallback.h"
#include "game/TMediaSequence.h"
#include "tests/framework/display/SequenceTestSupport.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace playertest {

// A sequence of one group holding the players, all starting with the group (`together`) or each
// after the one before, reporting to the callback, started.
inline std::unique_ptr<TMediaSequence> PlayGroup(std::initializer_list<TMediaPlayer *> players,
                                                 bool together, TMediaSeqCallback *callback) {
    auto sequence = std::make_unique<TMediaSequence>(0);
    auto *group = new TMediaGroup;
    for (TMediaPlayer *player : players) {
        if (together) {
            group->AddPlayerWithGroup(player);
        } else {
            group->AppendPlayer(player);
        }
    }
    sequence->AddGroup(group);
    sequence->AddCallback(callback);
    sequence->Start();
    return sequence;
}

// A sequence of one group holding only the player, reporting to the callback, started.
inline std::unique_ptr<TMediaSequence> PlayAlone(TMediaPlayer *player,
                                                 TMediaSeqCallback *callback) {
    return PlayGroup({player}, true, callback);
}

// Logs the players' completions and markers and, when asked, the sequence's completion.
class Recorder : public TMediaSeqCallback {
public:
    explicit Recorder(bool logsSequences) : logsSequences_(logsSequences) {}
    void OnPlayerDone(TMediaPlayer *) override { log.push_back("done"); }
    void OnPlayerEvent(TMediaPlayer *, int32_t marker) override {
        log.push_back("marker " + std::to_string(marker));
    }
    void OnSequenceDone(TMediaSequence *) override {
        if (logsSequences_) {
            log.push_back("sequence done");
        }
    }
    std::vector<std::string> log;

private:
    bool logsSequences_;
};

// The layers, sprites and sounds of seqtest::SequenceScene, with no callback left waiting
// from one test to the next.
class AnimPlayerScene : public seqtest::SequenceScene {
protected:
    explicit AnimPlayerScene(bool logsSequences) : client_(logsSequences) {}
    void SetUp() override {
        SequenceScene::SetUp();
        RunPostedCallbacks();
    }
    void TearDown() override {
        RunPostedCallbacks();
        SequenceScene::TearDown();
    }
    void Tick(uint32_t ms) {
        host_.Wait(ms);
        PollAllTimerManagers();
        RunPostedCallbacks();
    }
    std::unique_ptr<TMediaSequence> Play(TMediaPlayer *player) {
        return PlayAlone(player, &client_);
    }

    Recorder client_;
};

} // namespace playertest
