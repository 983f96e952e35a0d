#pragma once
// A stand-in text box for the focus-group tests: it logs what its group asks of it and, made
// active, asks its group to focus it as a text box does.

#include "framework/core/XEvent.h"
#include "platform/Messages.h"
#include "text/CTextBoxGroup.h"

#include <string>
#include <vector>

namespace textmodtest {

class FakeTextBox : public MTextBoxFocus {
public:
    FakeTextBox(std::string name, CTextBoxGroup *group, std::vector<std::string> *log,
                bool editable = true, int32_t tabHandling = kTabMovesFocus)
        : name_(std::move(name)), group_(group), log_(log), editable_(editable),
          tabHandling_(tabHandling) {}
    ~FakeTextBox() override { SetGroup(nullptr); }

    // Joins its group as a box does: focused when the group has no current box yet.
    void Join() {
        if (group_ == nullptr) {
            return;
        }
        if (group_->GetCurrentBox() == nullptr && editable_) {
            group_->GetBoxes().AddAndFocus(this);
        } else {
            group_->GetBoxes().Add(this);
        }
    }
    void SetActive(bool active) override {
        Log(active ? "active" : "inactive");
        if (active && group_ != nullptr) {
            group_->Focus(this);
        }
    }
    void Activate() override { Log("activate"); }
    void Deactivate() override { Log("deactivate"); }
    int HandleKeyEvent(const XEvent &event) override {
        Log("key " + std::to_string(event.GetKeyCode()));
        return 1;
    }
    bool IsEditable() const override { return editable_; }
    int32_t GetTabHandling() const override { return tabHandling_; }
    void SetGroup(CTextBoxGroup *group) override {
        if (group_ != nullptr) {
            CTextBoxGroup *old = group_;
            group_ = nullptr;
            old->GetBoxes().Remove(this);
        }
        group_ = group;
    }

private:
    void Log(const std::string &what) {
        if (log_ != nullptr) {
            log_->push_back(name_ + " " + what);
        }
    }

    std::string name_;
    CTextBoxGroup *group_;
    std::vector<std::string> *log_;
    bool editable_;
    int32_t tabHandling_;
};

inline XEvent KeyDown(uint32_t key, bool shift = false) {
    XEvent event;
    event.message = platform::WM_KEYDOWN;
    event.wParam = key;
    event.charCode = static_cast<int32_t>(key);
    event.shiftState = shift ? 1 : 0;
    return event.KeyForm();
}

} // namespace textmodtest
