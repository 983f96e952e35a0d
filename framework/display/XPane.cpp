/*
 * Keeps an owned, ordered list of child panes and recurses through it to read, write, draw and
 * search the tree. AddChild and RemoveChild change the list together with the child's parent and
 * next-handler links. Coordinates become the child's own at each level, by moving the drawer's
 * origin for drawing and by ParentToLocal for points and rectangles. Reading makes children
 * through the object registry, and a failure drops those already added.
 */
#include "framework/display/XPane.h"
#include "framework/core/FourCharCode.h"

#include "framework/core/XException.h"
#include "framework/core/XInStream.h"
#include "framework/core/XOutStream.h"
#include "framework/media/XDrawer.h"

XPane::XPane(uint32_t id, XPane *parent, const XRect &bounds) : XBasicPane(id, parent, bounds) {}

XPane::XPane(XInStream *stream) : XBasicPane(stream) {
    // The base constructor gets the stream first, so the children are read after its fields, in
    // the order WriteTo uses. A null stream gives a pane without children.
    if (stream != nullptr) {
        ReadChildren(*stream);
    }
}

XPane::~XPane() {
    DeleteChildren(true);
}

void XPane::ReadFrom(XInStream &stream) {
    XBasicPane::ReadFrom(stream);
    ReadChildren(stream);
}

void XPane::ReadChildren(XInStream &stream) {
    try {
        const int32_t count = stream.ReadLong();
        for (int32_t i = 0; i < count; ++i) {
            const uint32_t classCode = stream.ReadULong();
            std::unique_ptr<XStreamable> object =
                XReanimator::Get().CreateObject(classCode, &stream);
            auto *child = dynamic_cast<XBasicPane *>(object.get());
            if (child == nullptr) {
                throw XDomainException("A pane stream holds an object that is not a pane.");
            }
            // Ownership moves from the smart pointer to the child list, which DeleteChildren
            // empties.
            object.release();
            AddChild(child, -1, false);
        }
    } catch (...) {
        // The children read so far go with the pane that failed to read.
        DeleteChildren(false);
        throw;
    }
}

void XPane::WriteTo(XOutStream &stream) const {
    XBasicPane::WriteTo(stream);
    stream.WriteLong(children_.GetCount());
    for (int32_t i = children_.GetCount() - 1; i >= 0; --i) {
        const XBasicPane *child = children_.GetAt(i);
        stream.WriteULong(child->GetClassCode());
        child->WriteTo(stream);
    }
}

void XPane::Draw(XDrawer &drawer, const XRect *rect) {
    if (!IsShown() || !drawer.RectVisible(GetLocalBounds())) {
        return;
    }
    XBasicPane::Draw(drawer, rect);
    for (int32_t i = 0; i < children_.GetCount(); ++i) {
        XBasicPane *child = children_.GetAt(i);
        // The child's bounds are in this pane's coordinates, so this test must come before the
        // origin moves.
        if (!child->IsShown() || !drawer.RectVisible(child->GetBounds())) {
            continue;
        }
        const XPoint position = child->GetPosition();
        XRect childRect;
        if (rect != nullptr) {
            childRect = child->ParentToLocal(*rect);
        }
        drawer.OffsetOrigin(position);
        try {
            child->Draw(drawer, rect != nullptr ? &childRect : nullptr);
        } catch (...) {
            // The origin is put back on failure too, or the caller would go on drawing shifted by
            // the child's position.
            drawer.OffsetOrigin(-position);
            throw;
        }
        drawer.OffsetOrigin(-position);
    }
}

XBasicPane *XPane::FindPaneAt(const XPoint &point, XPaneHitTestFilter *filter) {
    if (!GetLocalBounds().Contains(point)) {
        return nullptr;
    }
    // A point outside this pane has already been refused, so a child is not found where it sticks
    // out. The pane itself is tried after its children.
    for (int32_t i = children_.GetCount() - 1; i >= 0; --i) {
        XBasicPane *child = children_.GetAt(i);
        if (XBasicPane *found = child->FindPaneAt(child->ParentToLocal(point), filter)) {
            return found;
        }
    }
    return HitTest(point, filter) ? this : nullptr;
}

XBasicPane *XPane::FindByID(uint32_t id) {
    if (XBasicPane *found = XBasicPane::FindByID(id)) {
        return found;
    }
    for (int32_t i = children_.GetCount() - 1; i >= 0; --i) {
        if (XBasicPane *found = children_.GetAt(i)->FindByID(id)) {
            return found;
        }
    }
    return nullptr;
}

int32_t XPane::IndexOfChild(const XBasicPane *pane) const {
    for (int32_t i = children_.GetCount() - 1; i >= 0; --i) {
        if (children_.GetAt(i) == pane) {
            return i;
        }
    }
    return -1;
}

void XPane::AddChild(XBasicPane *pane, int32_t index, bool redraw) {
    if (pane == nullptr) {
        return;
    }
    const int32_t count = children_.GetCount();
    // With three children, index 1 inserts before the second, while -1 or 7 both append at 3.
    const int32_t at = index < 0 || index > count ? count : index;
    children_.InsertAt(at, pane);
    pane->SetParent(this);
    pane->SetNextHandler(this);
    if (redraw) {
        pane->Invalidate(0);
    }
}

void XPane::RemoveChild(XBasicPane *pane, bool redraw) {
    const int32_t index = IndexOfChild(pane);
    if (index < 0) {
        return;
    }
    // The area is damaged while the child still has its parent; afterwards the link is gone.
    if (redraw) {
        pane->Invalidate(1);
    }
    children_.RemoveAt(index);
    pane->SetParent(nullptr);
    pane->SetNextHandler(nullptr);
}

void XPane::DeleteChildren(bool redraw) {
    // Each pass must shorten the list for the loop to end: RemoveChild does it without redraw, the
    // child's own destructor with it.
    while (children_.GetCount() > 0) {
        XBasicPane *child = children_.GetAt(children_.GetCount() - 1);
        if (!redraw) {
            RemoveChild(child, false);
        }
        // A child still attached leaves this pane from its destructor, damaging its area.
        std::unique_ptr<XBasicPane> owned(child);
    }
}

std::unique_ptr<XStreamable> PaneClassCreatorFunctor::Create(XInStream *stream) {
    return std::make_unique<XPane>(stream);
}

void PaneClassCreatorFunctor::Install() {
    XReanimator::SetStandardCreator(MakeFourCharCode("Pane"), [] {
        return std::unique_ptr<ClassCreatorFunctor>(new PaneClassCreatorFunctor);
    });
}
