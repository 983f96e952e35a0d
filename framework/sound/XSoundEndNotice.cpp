#include "framework/sound/XSoundEndNotice.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<XSoundEndNotice *> &Armed() {
    static std::vector<XSoundEndNotice *> armed;
    return armed;
}

// The notices of the end being told now, whose actions have not run yet.
std::vector<XSoundEndNotice *> &Telling() {
    static std::vector<XSoundEndNotice *> telling;
    return telling;
}

} // namespace

XSoundEndNotice::XSoundEndNotice(std::function<void()> action) : action_(std::move(action)) {}

XSoundEndNotice::~XSoundEndNotice() {
    Disarm();
}

void XSoundEndNotice::Arm() {
    if (!armed_) {
        armed_ = true;
        Armed().push_back(this);
    }
}

void XSoundEndNotice::Disarm() {
    if (armed_) {
        armed_ = false;
        std::erase(Armed(), this);
    }
    // An action may disarm or delete a notice whose own action has not run yet.
    std::erase(Telling(), this);
}

void XSoundEndNotice::SoundEnded() {
    if (Armed().empty()) {
        return;
    }
    std::vector<XSoundEndNotice *> &telling = Telling();
    for (XSoundEndNotice *notice : Armed()) {
        notice->armed_ = false;
        if (std::find(telling.begin(), telling.end(), notice) == telling.end()) {
            telling.push_back(notice);
        }
    }
    Armed().clear();
    // A notice an action arms again waits for the next end.
    while (!telling.empty()) {
        XSoundEndNotice *notice = telling.front();
        telling.erase(telling.begin());
        notice->action_();
    }
}
