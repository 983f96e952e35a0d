/*
 * Walks lists of EmbedRef links, each of which may point to an EmbedObj, for a text box. The
 * floating list belongs to this class: GetFloating makes it, Float fills it and ReleaseFloating
 * drops it. The text's list is passed in by the caller and is not changed in length or order here.
 * ShowInLayer and OrderInLayer visit both lists, while Draw, ShowTextObjects and FindLinkAt work
 * on one list and use no state of the class. A null list counts as empty, and a reference without
 * an object is passed over, except by GetNodes, which still lists it.
 */
#include "text/CTextBoxEmbeds.h"

#include "framework/media/XPixelMap.h"
#include "text/CTextBoxFlags.h"
#include "text/EmbedList.h"
#include "text/EmbedObj.h"
#include "text/EmbedRef.h"

namespace {

// The animated kind asks where the object lives rather than what it is, so it matches layer
// objects of different kinds.
bool KindMatches(const EmbedObj &object, uint32_t kind) {
    return kind == CTextBoxFlags::kAllKinds || object.GetKind() == kind ||
           (kind == CTextBoxFlags::kAnimatedKinds && object.LivesInLayer() != 0);
}

// Calls the action on each object of the floating list, then of the text, that lives in the
// layer.
template <typename Action>
void ForEachLayerObject(const EmbedList *floating, const EmbedList *text, Action action) {
    for (const EmbedList *list : {floating, text}) {
        // The floating list is null until first use, and a text without objects may have no list.
        if (list == nullptr) {
            continue;
        }
        for (CLink *link = list->GetHead(); link != nullptr; link = link->GetNext()) {
            EmbedObj *object = static_cast<EmbedRef *>(link)->GetObject();
            if (object != nullptr && object->LivesInLayer() != 0) {
                action(*object);
            }
        }
    }
}

} // namespace

CTextBoxEmbeds::CTextBoxEmbeds() = default;

// Defined here, where EmbedList is complete: the header only declares it, and unique_ptr needs the
// full type to delete it.
CTextBoxEmbeds::~CTextBoxEmbeds() = default;

EmbedList &CTextBoxEmbeds::GetFloating() {
    if (!floating_) {
        floating_ = std::make_unique<EmbedList>();
    }
    return *floating_;
}

bool CTextBoxEmbeds::HasFloating() const {
    // A list that exists but is empty counts as no floating objects.
    return floating_ && floating_->GetCount() > 0;
}

void CTextBoxEmbeds::ReleaseFloating() {
    // A reference obtained from GetFloating is dead after this; the next GetFloating makes a new,
    // empty list.
    floating_.reset();
}

EmbedRef &CTextBoxEmbeds::Float(const EmbedRef &object, const XPoint &point, int32_t key,
                                int32_t placementKind) {
    // The key, position and placement go on the copy, so the caller's reference keeps its own.
    auto *ref = new EmbedRef(object);
    ref->SetKey(key);
    ref->SetDrawnPosition(point);
    ref->SetPlacementKind(placementKind);
    GetFloating().Add(ref, 1);
    return *ref;
}

const XEmbeddedNode *CTextBoxEmbeds::GetNodes() const {
    // Cleared before the early return too, so nodes from an earlier call end even when the answer
    // is null.
    nodes_.clear();
    if (!HasFloating()) {
        return nullptr;
    }
    for (CLink *link = floating_->GetHead(); link != nullptr; link = link->GetNext()) {
        auto *ref = static_cast<EmbedRef *>(link);
        XEmbeddedNode node;
        node.object = ref->GetObject() != nullptr ? ref : nullptr;
        // Points into the reference, so a node must not be used after its reference is gone.
        node.text = &ref->GetName();
        node.index = ref->GetKey();
        nodes_.push_back(node);
    }
    // Linked only after the last push_back, because a growing vector moves its elements and would
    // leave earlier next pointers dangling. Three nodes are linked 0 to 1 and 1 to 2.
    for (size_t i = 0; i + 1 < nodes_.size(); ++i) {
        nodes_[i].next = &nodes_[i + 1];
    }
    return nodes_.data();
}

void CTextBoxEmbeds::Draw(const EmbedList *list, uint32_t kind, XPixelMap &map,
                          const XPoint &origin, const XRect &area) {
    if (list == nullptr) {
        return;
    }
    // List order is drawing order, so where two objects overlap the later one lies on top.
    for (CLink *link = list->GetHead(); link != nullptr; link = link->GetNext()) {
        auto *ref = static_cast<EmbedRef *>(link);
        EmbedObj *object = ref->GetObject();
        if (object != nullptr && KindMatches(*object, kind)) {
            object->Draw(ref->GetDrawnPosition(), origin, map, &area);
        }
    }
}

void CTextBoxEmbeds::ShowInLayer(const EmbedList *text, bool visible) {
    ForEachLayerObject(floating_.get(), text,
                       [visible](EmbedObj &object) { object.SetVisible(visible); });
}

void CTextBoxEmbeds::OrderInLayer(const EmbedList *text, int32_t order) {
    ForEachLayerObject(floating_.get(), text, [order](EmbedObj &object) {
        object.SetOrder(order);
        object.BringToFront();
    });
}

void CTextBoxEmbeds::ShowTextObjects(const EmbedList *text, bool boxShown, bool scrolling,
                                     int32_t firstShown, const XRect &view) {
    if (text == nullptr) {
        return;
    }
    for (CLink *link = text->GetHead(); link != nullptr; link = link->GetNext()) {
        auto *ref = static_cast<EmbedRef *>(link);
        EmbedObj *object = ref->GetObject();
        if (object == nullptr || object->LivesInLayer() == 0) {
            continue;
        }
        XPoint size;
        object->GetSize(size);
        const XRect place(ref->GetDrawnPosition(),
                          XSize(static_cast<int16_t>(size.x), static_cast<int16_t>(size.y)));
        // A box that does not scroll shows all of them. In a scrolling one the key is tested
        // first: with firstShown 40, an object with key 25 is hidden whatever place its reference
        // holds. An empty place cannot intersect the view, so the key alone decides there.
        const bool onView = !scrolling || (ref->GetKey() >= firstShown &&
                                           (place.IsEmpty() || view.Intersects(place)));
        object->SetVisible(boxShown && onView);
    }
}

EmbedRef *CTextBoxEmbeds::FindLinkAt(const EmbedList *text, int32_t index) {
    if (text == nullptr) {
        return nullptr;
    }
    for (CLink *link = text->GetHead(); link != nullptr; link = link->GetNext()) {
        auto *ref = static_cast<EmbedRef *>(link);
        const EmbedObj *object = ref->GetObject();
        if (object == nullptr || object->GetKindNumber() != 2) {
            continue;
        }
        // The link's characters and the left half of the one after them.
        const auto first = static_cast<uint32_t>(ref->GetKey()) + 1;
        // For key 10 and 4 characters the range is 11 to 15, both ends included. The comparison is
        // unsigned, so a negative index turns into a huge one and misses.
        const auto last = static_cast<uint32_t>(ref->GetKey()) +
                          static_cast<uint32_t>(object->GetCharCount()) + 1;
        const auto at = static_cast<uint32_t>(index);
        if (at >= first && at <= last) {
            return ref;
        }
    }
    return nullptr;
}
