/*
 * Gives each of the three modes its own introduction flag, true at first and never set again once
 * EndIntro clears it; for other modes nothing is due and ending changes nothing.
 */
#include "activities/rebus/pane/RebusGame.h"

RebusGame::RebusGame() = default;

RebusGame::~RebusGame() = default;

bool RebusGame::IsIntroDue(int32_t mode) const {
    switch (mode) {
    case kEdit:
        return editIntroDue_;
    case kPlay:
        return playIntroDue_;
    case kChallenge:
        return challengeIntroDue_;
    default:
        return false;
    }
}

void RebusGame::EndIntro(int32_t mode) {
    switch (mode) {
    case kEdit:
        editIntroDue_ = false;
        break;
    case kPlay:
        playIntroDue_ = false;
        break;
    case kChallenge:
        challengeIntroDue_ = false;
        break;
    default:
        break;
    }
}
