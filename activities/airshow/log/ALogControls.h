#pragma once
// The flight log's controls: the tool tips of its buttons, which stand in the pane's tip manager
// (reached through the dialog host) with the log's reserved margin and are left out while the
// pane has no tips, and the null-safe setting and showing of the log's buttons.

#include <cstdint>

class AirShowDialogHost;
class FWButton;
class XSpriteAnimation;

class ALogTips {
public:
    static constexpr int32_t kReserved = 100;

    void SetHost(AirShowDialogHost *host) { host_ = host; }
    void Add(XSpriteAnimation *animation, int32_t textId);
    void Remove(XSpriteAnimation *animation);
    void Replace(XSpriteAnimation *animation, int32_t textId);

private:
    AirShowDialogHost *host_ = nullptr;
};

namespace logbuttons {

void SetState(FWButton *button, int32_t state);
// Shown only when the button's state is not hidden.
void Show(FWButton *button, bool show);

} // namespace logbuttons
