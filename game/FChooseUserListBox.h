#pragma once
// FChooseUserListBox: the sign-in dialog's list of children ('LIST'). Row 0 is always the guest,
// drawn bold; the children follow in case-insensitive alphabetical order (names equal apart from
// letter case by their bytes, upper case first; a name that begins another comes first). Rows too
// wide for the list end in "...".
//
// It behaves as the dialog needs: a press makes it the current target and selects at once; a
// press below the last row keeps the selection (select-all does nothing); a double click on a
// selected row posts 80000 to the dialog, which accepts like OK; type-ahead never lands on the
// guest; becoming the current target sends 'FChg' to the dialog.

#include "framework/controls/XStringListBox.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XRGBColor.h"

#include <cstdint>

class ChooseUserDialog;

inline constexpr uint32_t kChooseUserListId = MakeFourCharCode("LIST");
// Sent by the sign-in controls to the dialog when they become the current target.
inline constexpr int32_t kFocusChangedCommand = static_cast<int32_t>(MakeFourCharCode("FChg"));

class FChooseUserListBox : public XStringListBox {
public:
    FChooseUserListBox(ChooseUserDialog *owner, const XRect &bounds, const XRGBColor &backColor);
    ~FChooseUserListBox() override;

    void BecomeTarget(XCmdTarget *previous) override;
    int HandleMouseDown(const XEvent &event) override;
    void SetAllSelected(int32_t state, bool redraw) override;
    void DoubleClicked(int32_t index) override;
    void DrawItem(XDrawer &drawer, const XRect &rect, const XString &item,
                  int32_t selected) override;
    void SelectByPrefix(const XString &prefix) override;

    // Gives the list its scroll bar, lists the guest and the kid tracker's children, and selects
    // the current user (the guest when there is none).
    virtual void Fill();

    // The font a row is drawn in: the list's, made bold for the guest.
    XFontSpec RowFont(const XString &item) const;
    // The row's text as drawn in `width` pixels.
    XString RowText(const XString &item, int32_t width) const;

private:
    ChooseUserDialog *owner_;
};
