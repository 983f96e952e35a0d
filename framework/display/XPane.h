#pragma once
// XPane: a pane with child panes (see XBasicPane for the tree's rules). Children are owned;
// index 0 is the back-most child, so children are drawn from the first to the last and
// hit-tested from the last to the first.
//
// Stream form: the XBasicPane fields, the child count, then each child as its class code and
// its own fields. Children are written from the last to the first and read back appended, so a
// round trip reverses their order. A child is made by the object registry (XReanimator) from
// its class code; a code the registry does not know, or a class that is not a pane, refuses
// the whole stream with XDomainException, and whatever was read is deleted.

#include "framework/core/XPtrArray.h"
#include "framework/core/XReanimator.h"
#include "framework/display/XBasicPane.h"

class XPane : public XBasicPane {
public:
    XPane(uint32_t id, XPane *parent, const XRect &bounds);
    explicit XPane(XInStream *stream);
    // Deletes the children from the last to the first, each damaging its area.
    ~XPane() override;

    void ReadFrom(XInStream &stream) override;
    void WriteTo(XOutStream &stream) const override;

    void Draw(XDrawer &drawer, const XRect *rect) override;
    XBasicPane *FindPaneAt(const XPoint &point, XPaneHitTestFilter *filter) override;
    XBasicPane *FindByID(uint32_t id) override;

    int32_t GetChildCount() const { return children_.GetCount(); }
    XBasicPane *GetChildAt(int32_t index) const { return children_.GetAt(index); }
    // Searched from the last child; -1 when absent.
    int32_t IndexOfChild(const XBasicPane *pane) const;
    // Takes the pane at the index (-1: the end); with redraw its area is damaged.
    void AddChild(XBasicPane *pane, int32_t index, bool redraw);
    // Gives the pane up without deleting it; nothing when it is not a child.
    void RemoveChild(XBasicPane *pane, bool redraw);
    void DeleteChildren(bool redraw);

protected:
    void ReadChildren(XInStream &stream);

private:
    XPtrArray<XBasicPane> children_;
};

// Makes an XPane from a stream under the class code 'Pane'.
class PaneClassCreatorFunctor final : public ClassCreatorFunctor {
public:
    std::unique_ptr<XStreamable> Create(XInStream *stream) override;
    // Installs this creator as the object registry's stock creator for 'Pane'.
    static void Install();
};
