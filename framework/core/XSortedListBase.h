#pragma once
// The framework's ordered container: a red-black tree whose nodes also carry the size of their
// subtree, so the list stays sorted, is searched in logarithmic time and is addressed by index
// in logarithmic time (NodeAt walks down by subtree sizes, IndexOf climbs up by them).
// Iteration is linear; First and Last are kept so that iteration starts without a descent.
//
// The tree uses one sentinel node per list in place of null children: it is black, has subtree
// size 0, and is the parent of the root and every missing child. Positions handed to callers
// are plain node pointers, null meaning "no position"; a node stays valid until it is removed,
// because insertions and rotations only relink nodes, never move elements between them.
//
// Equal keys are allowed. Where an insertion meets an equal key it goes left or right by the
// program's random bit (RandomBit), so equal elements sit next to each other in an order that
// depends on the generator's state; tests seed it.
//
// A node's flags hold its colour in bit 0 and its subtree size in bits 1-15, so a list holds at
// most 32767 elements; inserting beyond that throws XRangeException and changes nothing.
//
// The list owns its nodes and deletes them through their virtual destructor. Subclasses give
// the order (CompareNodes) and the copy of a node (CloneNode); XSortedList does both for an
// element type.

#include <cstdint>

class ZRBNode {
public:
    explicit ZRBNode(ZRBNode *sentinel) : parent(sentinel), left(sentinel), right(sentinel) {}
    ZRBNode(const ZRBNode &) = delete;
    ZRBNode &operator=(const ZRBNode &) = delete;
    virtual ~ZRBNode() = default;

    static constexpr int32_t kMaxSubtreeSize = 0x7FFF;

    bool IsRed() const { return (flags & 1) != 0; }
    void SetRed(bool red) { flags = static_cast<uint16_t>((flags & ~1u) | (red ? 1u : 0u)); }
    int32_t SubtreeSize() const { return flags >> 1; }
    void SetSubtreeSize(int32_t n) {
        flags = static_cast<uint16_t>((flags & 1u) | (static_cast<uint32_t>(n) << 1));
    }

    ZRBNode *parent;
    ZRBNode *left;
    ZRBNode *right;
    // Bit 0: red (1) or black (0); bits 1-15: nodes in the subtree rooted here.
    uint16_t flags = 1 << 1;
};

class XSortedListBase {
public:
    XSortedListBase();
    XSortedListBase(const XSortedListBase &) = delete;
    XSortedListBase &operator=(const XSortedListBase &) = delete;
    virtual ~XSortedListBase();

    // Negative, 0 or positive as a sorts before, with or after b.
    virtual int CompareNodes(const ZRBNode *a, const ZRBNode *b) const = 0;
    // A new unlinked node of this list holding a copy of the node's element.
    virtual ZRBNode *CloneNode(const ZRBNode *node) const = 0;

    // Links an unlinked node of this list in order and rebalances. The list takes the node even
    // when it refuses it (full list): the node is then deleted and XRangeException thrown.
    ZRBNode *Insert(ZRBNode *node);
    // Unlinks the node, rebalances and deletes the node.
    void Remove(ZRBNode *node);
    void RemoveAll();

    int32_t GetCount() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }

    // The smallest / largest node, null when empty.
    ZRBNode *First() const { return Real(first_); }
    ZRBNode *Last() const { return Real(last_); }
    // Returns the node at the position and moves the position to its successor (predecessor),
    // or to null after the last (before the first).
    ZRBNode *Next(ZRBNode *&position) const;
    ZRBNode *Previous(ZRBNode *&position) const;
    // In-order neighbours and subtree extremes; the sentinel where there is none.
    ZRBNode *Successor(const ZRBNode *node) const { return Neighbour(node, true); }
    ZRBNode *Predecessor(const ZRBNode *node) const { return Neighbour(node, false); }
    ZRBNode *Minimum(const ZRBNode *node) const { return Extreme(node, false); }
    ZRBNode *Maximum(const ZRBNode *node) const { return Extreme(node, true); }

    // The node at a 0-based position in sorted order; null unless 0 <= index < count.
    ZRBNode *NodeAt(int32_t index) const;
    // The node's position, from the subtree sizes on its way up to the root; -1 when it is not
    // in the list.
    int32_t IndexOf(const ZRBNode *node) const;
    // The first node met on the way down that compares equal to the probe, or null.
    ZRBNode *Find(const ZRBNode *probe) const;

    // Makes this list a copy of the other, node by node. On failure the list is left as it was
    // and the failure goes on.
    void CopyFrom(const XSortedListBase &other);

    ZRBNode *Root() const { return root_; }
    ZRBNode *Sentinel() const { return nil_; }

private:
    ZRBNode *Real(ZRBNode *node) const { return node == nil_ ? nullptr : node; }
    // The mirrored operations, by side: `right` false is the left one.
    void Rotate(ZRBNode *x, bool right);
    ZRBNode *Extreme(const ZRBNode *node, bool right) const;
    ZRBNode *Neighbour(const ZRBNode *node, bool right) const;
    void Transplant(ZRBNode *from, ZRBNode *to);
    void InsertFixup(ZRBNode *n);
    void RemoveFixup(ZRBNode *x);
    void DeleteTree(ZRBNode *node);

    int32_t count_ = 0;
    ZRBNode *root_;
    ZRBNode *first_;
    ZRBNode *last_;
    ZRBNode *nil_;
};
