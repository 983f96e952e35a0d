#include "framework/core/XSortedListBase.h"

#include "framework/core/Random.h"
#include "framework/core/XException.h"

XSortedListBase::XSortedListBase() {
    nil_ = new ZRBNode(nullptr);
    nil_->parent = nil_->left = nil_->right = nil_;
    nil_->flags = 0; // black, size 0
    root_ = first_ = last_ = nil_;
}

XSortedListBase::~XSortedListBase() {
    DeleteTree(root_);
    delete nil_;
}

void XSortedListBase::DeleteTree(ZRBNode *node) {
    // Post-order; the depth is at most about 2 log2(32768) = 30.
    if (node == nil_) {
        return;
    }
    DeleteTree(node->left);
    DeleteTree(node->right);
    delete node;
}

void XSortedListBase::RemoveAll() {
    DeleteTree(root_);
    root_ = first_ = last_ = nil_;
    count_ = 0;
}

namespace {

// The child on one side: `right` false is the left child. The tree's mirrored cases (left and
// right rotations, the two halves of each repair, minimum and maximum) differ only in the side
// they start from.
ZRBNode *&Child(ZRBNode *node, bool right) {
    return right ? node->right : node->left;
}

} // namespace

// Rotates x down to the side `right` (false: a left rotation), its other child taking its place.
// The node that moves up takes the size of the node it replaces; the one that moves down is
// recounted from its new children.
void XSortedListBase::Rotate(ZRBNode *x, bool right) {
    ZRBNode *y = Child(x, !right);
    Child(x, !right) = Child(y, right);
    if (Child(y, right) != nil_) {
        Child(y, right)->parent = x;
    }
    y->parent = x->parent;
    if (x->parent == nil_) {
        root_ = y;
    } else if (x == x->parent->left) {
        x->parent->left = y;
    } else {
        x->parent->right = y;
    }
    Child(y, right) = x;
    x->parent = y;
    y->SetSubtreeSize(x->SubtreeSize());
    x->SetSubtreeSize(x->left->SubtreeSize() + x->right->SubtreeSize() + 1);
}

ZRBNode *XSortedListBase::Insert(ZRBNode *n) {
    if (count_ >= ZRBNode::kMaxSubtreeSize) {
        delete n;
        throw XRangeException("A sorted list cannot hold more than 32767 elements.");
    }
    // Find the place first and count afterwards, so a comparison that throws leaves the sizes
    // as they were.
    ZRBNode *p = nil_;
    bool goesLeft = false;
    try {
        for (ZRBNode *r = root_; r != nil_;) {
            p = r;
            const int c = CompareNodes(n, r);
            r = (c < 0 || (c == 0 && RandomBit() == 1)) ? r->left : r->right;
        }
        goesLeft = p != nil_ && p->left == nil_ && CompareNodes(n, p) <= 0;
    } catch (...) {
        delete n;
        throw;
    }
    n->parent = p;
    n->left = n->right = nil_;
    n->SetSubtreeSize(1);
    if (p == nil_) {
        root_ = first_ = last_ = n;
    } else if (goesLeft) {
        p->left = n;
        if (p == first_) {
            first_ = n;
        }
    } else {
        p->right = n;
        if (p == last_) {
            last_ = n;
        }
    }
    for (ZRBNode *a = p; a != nil_; a = a->parent) {
        a->SetSubtreeSize(a->SubtreeSize() + 1);
    }
    n->SetRed(true);
    InsertFixup(n);
    ++count_;
    return n;
}

void XSortedListBase::InsertFixup(ZRBNode *n) {
    while (n != root_ && n->parent->IsRed()) {
        ZRBNode *g = n->parent->parent;
        // The side the parent hangs on; the uncle hangs on the other.
        const bool side = n->parent != g->left;
        ZRBNode *u = Child(g, !side);
        if (u->IsRed()) {
            n->parent->SetRed(false);
            u->SetRed(false);
            g->SetRed(true);
            n = g;
        } else {
            if (n == Child(n->parent, !side)) {
                n = n->parent;
                Rotate(n, side);
            }
            n->parent->SetRed(false);
            g->SetRed(true);
            Rotate(g, !side);
        }
    }
    root_->SetRed(false);
}

// Puts `to` (possibly the sentinel) where `from` hangs; the sentinel's parent is set too, so
// the deletion repair can climb from it.
void XSortedListBase::Transplant(ZRBNode *from, ZRBNode *to) {
    if (from->parent == nil_) {
        root_ = to;
    } else if (from == from->parent->left) {
        from->parent->left = to;
    } else {
        from->parent->right = to;
    }
    to->parent = from->parent;
}

void XSortedListBase::Remove(ZRBNode *z) {
    for (ZRBNode *a = z->parent; a != nil_; a = a->parent) {
        a->SetSubtreeSize(a->SubtreeSize() - 1);
    }
    ZRBNode *x;
    bool removedBlack;
    if (z->left == nil_ || z->right == nil_) {
        x = z->left != nil_ ? z->left : z->right;
        removedBlack = !z->IsRed();
        Transplant(z, x);
        if (z == first_) {
            first_ = z->right == nil_ ? z->parent : Minimum(x);
        }
        if (z == last_) {
            last_ = z->left == nil_ ? z->parent : Maximum(x);
        }
    } else {
        ZRBNode *y = Minimum(z->right);
        removedBlack = !y->IsRed();
        x = y->right;
        y->left = z->left;
        y->left->parent = y;
        y->SetSubtreeSize(y->SubtreeSize() + y->left->SubtreeSize());
        if (y->parent == z) {
            x->parent = y;
        } else {
            ZRBNode *oldParent = y->parent;
            Transplant(y, x);
            for (ZRBNode *a = oldParent; a != z; a = a->parent) {
                a->SetSubtreeSize(a->SubtreeSize() - 1);
            }
            y->right = z->right;
            y->right->parent = y;
            y->SetSubtreeSize(y->left->SubtreeSize() + y->right->SubtreeSize() + 1);
        }
        Transplant(z, y);
        y->SetRed(z->IsRed());
    }
    if (removedBlack) {
        RemoveFixup(x);
    }
    delete z;
    --count_;
    if (count_ == 0) {
        root_ = first_ = last_ = nil_;
    }
    nil_->parent = nil_;
}

void XSortedListBase::RemoveFixup(ZRBNode *x) {
    while (x != root_ && !x->IsRed()) {
        // The side x hangs on; its sibling w hangs on the other.
        const bool side = x != x->parent->left;
        ZRBNode *w = Child(x->parent, !side);
        if (w->IsRed()) {
            w->SetRed(false);
            x->parent->SetRed(true);
            Rotate(x->parent, side);
            w = Child(x->parent, !side);
        }
        if (!Child(w, side)->IsRed() && !Child(w, !side)->IsRed()) {
            w->SetRed(true);
            x = x->parent;
        } else {
            if (!Child(w, !side)->IsRed()) {
                Child(w, side)->SetRed(false);
                w->SetRed(true);
                Rotate(w, !side);
                w = Child(x->parent, !side);
            }
            w->SetRed(x->parent->IsRed());
            x->parent->SetRed(false);
            Child(w, !side)->SetRed(false);
            Rotate(x->parent, side);
            x = root_;
        }
    }
    x->SetRed(false);
}

ZRBNode *XSortedListBase::Extreme(const ZRBNode *node, bool right) const {
    if (node == nil_) {
        return nil_;
    }
    while (Child(const_cast<ZRBNode *>(node), right) != nil_) {
        node = Child(const_cast<ZRBNode *>(node), right);
    }
    return const_cast<ZRBNode *>(node);
}

ZRBNode *XSortedListBase::Neighbour(const ZRBNode *node, bool right) const {
    ZRBNode *child = Child(const_cast<ZRBNode *>(node), right);
    if (child != nil_) {
        return Extreme(child, !right);
    }
    ZRBNode *p = node->parent;
    while (p != nil_ && node == Child(p, right)) {
        node = p;
        p = p->parent;
    }
    return p;
}

ZRBNode *XSortedListBase::Next(ZRBNode *&position) const {
    ZRBNode *node = position;
    position = node != nullptr ? Real(Successor(node)) : nullptr;
    return node;
}

ZRBNode *XSortedListBase::Previous(ZRBNode *&position) const {
    ZRBNode *node = position;
    position = node != nullptr ? Real(Predecessor(node)) : nullptr;
    return node;
}

ZRBNode *XSortedListBase::NodeAt(int32_t index) const {
    if (index < 0 || index >= count_) {
        return nullptr;
    }
    int32_t rank = index + 1;
    ZRBNode *node = root_;
    while (node != nil_) {
        const int32_t own = node->left->SubtreeSize() + 1;
        if (rank < own) {
            node = node->left;
        } else if (rank > own) {
            rank -= own;
            node = node->right;
        } else {
            return node;
        }
    }
    return nullptr;
}

int32_t XSortedListBase::IndexOf(const ZRBNode *node) const {
    if (node == nullptr || node == nil_ || count_ == 0) {
        return -1;
    }
    // The rank is the nodes left of the node in its own subtree, plus, for each ancestor it lies
    // right of, that ancestor and its left subtree. A node of this list climbs to this root;
    // an unlinked node or one of another list does not. A red-black tree of at most 32767 nodes
    // is at most 30 levels deep, so a longer climb cannot end at this root either.
    constexpr int kMaxDepth = 64;
    int32_t index = node->left->SubtreeSize();
    const ZRBNode *n = node;
    for (int depth = 0; n != root_; ++depth) {
        const ZRBNode *parent = n->parent;
        if (parent == nil_ || parent == nullptr || depth == kMaxDepth) {
            return -1;
        }
        if (n == parent->right) {
            index += parent->left->SubtreeSize() + 1;
        } else if (n != parent->left) {
            return -1;
        }
        n = parent;
    }
    return index;
}

ZRBNode *XSortedListBase::Find(const ZRBNode *probe) const {
    ZRBNode *node = root_;
    while (node != nil_) {
        const int c = CompareNodes(probe, node);
        if (c == 0) {
            return node;
        }
        node = c < 0 ? node->left : node->right;
    }
    return nullptr;
}

void XSortedListBase::CopyFrom(const XSortedListBase &other) {
    if (root_ == other.root_) {
        return;
    }
    ZRBNode *const savedRoot = root_;
    ZRBNode *const savedFirst = first_;
    ZRBNode *const savedLast = last_;
    const int32_t savedCount = count_;
    root_ = first_ = last_ = nil_;
    count_ = 0;
    try {
        for (ZRBNode *n = other.First(); n != nullptr; n = other.Real(other.Successor(n))) {
            Insert(CloneNode(n));
        }
    } catch (...) {
        DeleteTree(root_);
        root_ = savedRoot;
        first_ = savedFirst;
        last_ = savedLast;
        count_ = savedCount;
        throw;
    }
    DeleteTree(savedRoot);
}
