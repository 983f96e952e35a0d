#pragma once
// RebusGame: the Rebus activity's state as its pane keeps it between boards: the mode shown,
// whether the challenge folder holds boards, which modes' introductions are still due, whether
// the pane takes input (off while a sequence must not be interrupted), whether the idle prompt
// is still armed, whether a challenge board is yet to be chosen, and the edit, play and challenge
// boards kept as snapshots while another mode shows.

#include "activities/rebus/board/RebusBoardState.h"

#include <cstdint>
#include <memory>

class RebusGame {
public:
    enum Mode : int32_t { kEdit = 0, kPlay = 1, kChallenge = 2, kNoMode = 8 };

    RebusGame();
    ~RebusGame();
    RebusGame(const RebusGame &) = delete;
    RebusGame &operator=(const RebusGame &) = delete;

    int32_t GetMode() const { return mode_; }
    void SetMode(int32_t mode) { mode_ = mode; }
    bool AreChallengesPresent() const { return challengesPresent_; }
    void SetChallengesPresent(bool present) { challengesPresent_ = present; }

    // Each mode's introduction plays once, the first time the mode shows.
    bool IsIntroDue(int32_t mode) const;
    void EndIntro(int32_t mode);
    bool IsPlayIntroDue() const { return playIntroDue_; }
    bool IsEditIntroDue() const { return editIntroDue_; }
    bool IsChallengeIntroDue() const { return challengeIntroDue_; }

    bool IsInputEnabled() const { return inputEnabled_; }
    void SetInputEnabled(bool enabled) { inputEnabled_ = enabled; }
    // Armed from the start; any command disarms it for good.
    bool IsIdlePromptArmed() const { return idleArmed_; }
    void DisarmIdlePrompt() { idleArmed_ = false; }
    // Challenge mode came back without a board to restore: the child picks one.
    bool IsChallengeToChoose() const { return challengeToChoose_; }
    void SetChallengeToChoose(bool toChoose) { challengeToChoose_ = toChoose; }

    // The board of a mode that went, to come back with it.
    const RebusBoardState *GetEditSnapshot() const { return editSnapshot_.get(); }
    const RebusBoardState *GetPlaySnapshot() const { return playSnapshot_.get(); }
    const RebusBoardState *GetChallengeSnapshot() const { return challengeSnapshot_.get(); }
    std::unique_ptr<RebusBoardState> &EditSnapshot() { return editSnapshot_; }
    std::unique_ptr<RebusBoardState> &PlaySnapshot() { return playSnapshot_; }
    std::unique_ptr<RebusBoardState> &ChallengeSnapshot() { return challengeSnapshot_; }

private:
    int32_t mode_ = kNoMode;
    bool challengesPresent_ = false;
    bool playIntroDue_ = true;
    bool editIntroDue_ = true;
    bool challengeIntroDue_ = true;
    bool inputEnabled_ = true;
    bool idleArmed_ = true;
    bool challengeToChoose_ = false;
    std::unique_ptr<RebusBoardState> editSnapshot_;
    std::unique_ptr<RebusBoardState> playSnapshot_;
    std::unique_ptr<RebusBoardState> challengeSnapshot_;
};
