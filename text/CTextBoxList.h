#pragma once
// CTextBoxList: the text boxes of one focus group in joining order, and the current (focused)
// one. It does not own the boxes.
//
// MTextBoxFocus is what the list and its group ask of a box; the text box implements it. A
// box's SetActive(true) activates it and asks its group to focus it (CTextBoxGroup::Focus),
// which finds it current already and stops.

#include <cstddef>
#include <cstdint>
#include <vector>

class CTextBoxGroup;
struct XEvent;

class MTextBoxFocus {
public:
    // How a box takes Tab: 2 moves the focus to the group's next box, 1 types a tab.
    static constexpr int32_t kTabMovesFocus = 2;

    virtual ~MTextBoxFocus() = default;
    virtual void SetActive(bool active) = 0;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    // The key's handled flag.
    virtual int HandleKeyEvent(const XEvent &event) = 0;
    virtual bool IsEditable() const = 0;
    virtual int32_t GetTabHandling() const = 0;
    // Leaves its group for the other one (none: no group).
    virtual void SetGroup(CTextBoxGroup *group) = 0;
};

class CTextBoxList {
public:
    static constexpr int32_t kBackwards = 2;
    static constexpr int32_t kForwards = 1;

    CTextBoxList() = default;
    virtual ~CTextBoxList();
    CTextBoxList(const CTextBoxList &) = delete;
    CTextBoxList &operator=(const CTextBoxList &) = delete;

    // By identity; -1 when absent.
    int32_t IndexOf(const MTextBoxFocus *box) const;
    // The focus moves on from a current box that leaves (to the next editable box, else none).
    void Remove(MTextBoxFocus *box);
    // The editable box after (before, for kBackwards) the box that took the focus, wrapping;
    // none when no other box is editable or there is one box at most. A box not in the list is
    // answered unchanged.
    MTextBoxFocus *FindNext(MTextBoxFocus *box, int32_t direction);
    // The box joins at the end (nothing when it is here already), without the focus.
    void Add(MTextBoxFocus *box);
    // 0 for none; else the box joins (when not in the list) and becomes current.
    int AddAndFocus(MTextBoxFocus *box);
    // The old current box is made inactive, the new one active.
    int SetCurrent(MTextBoxFocus *box);
    // The box at `from` moves to `to`; the others close up. The focus stays where it is.
    void Move(int32_t from, int32_t to);

    MTextBoxFocus *GetCurrent() const { return current_; }
    int32_t GetCount() const { return static_cast<int32_t>(boxes_.size()); }
    MTextBoxFocus *GetAt(int32_t index) const { return boxes_[static_cast<size_t>(index)]; }

private:
    std::vector<MTextBoxFocus *> boxes_;
    MTextBoxFocus *current_ = nullptr;
};
