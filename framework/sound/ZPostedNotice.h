#pragma once
// ZPostedNotice: a notification that a player sends itself through the posted-callback queue,
// as the system's media players sent theirs as window messages: it runs on the main thread
// after the call or poll that raised it, so a listener may delete the player it hears about.
// A notice whose player has died by then is dropped (the player's life token has expired).

#include "framework/core/XPostedCallback.h"

#include <functional>
#include <memory>

class ZPostedNotice final : public XPostedCallback {
public:
    ZPostedNotice(std::weak_ptr<int> life, std::function<void()> action)
        : life_(std::move(life)), action_(std::move(action)) {}

    // Posts the action, to run while `life` lasts.
    static void Send(const std::shared_ptr<int> &life, std::function<void()> action) {
        (new ZPostedNotice(life, std::move(action)))->Post();
    }

    void Execute() override {
        if (!life_.expired()) {
            action_();
        }
    }

private:
    std::weak_ptr<int> life_;
    std::function<void()> action_;
};
