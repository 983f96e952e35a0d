/*
 * Keeps a list of animations sorted by falling order, index 0 in front, and runs hit tests,
 * stepping and drawing over it. Stacking changes go through Take and the inserts; InsertFromHead
 * and InsertFromTail differ in where they land among equal orders. Presses, steps and threshold
 * changes walk a copy of the list and check Contains before touching an element, since a callee
 * may have removed or deleted it. AddAnimation, Reorder and SetActiveThreshold tie an animation's
 * active state to its order through activeThreshold_.
 */
#include "framework/display/XAnimationLayer.h"

#include "framework/core/XEvent.h"
#include "framework/display/XAnimMouseDownFilter.h"
#include "framework/display/XAnimation.h"
#include "framework/display/XDrawAnimationFunctor.h"
#include "framework/media/XPixelMapDrawer.h"

#include <algorithm>

XAnimationLayer::XAnimationLayer(XLayerPane &pane, bool isScreen, XLayer *below, XLayer *above)
    : XBufferedLayer(pane, isScreen, below, above) {
    kind_ = kAnimationLayerKind;
}

XAnimationLayer::XAnimationLayer(const XSize &size, XLayer *below, XLayer *above)
    : XBufferedLayer(size, below, above) {
    kind_ = kAnimationLayerKind;
}

XAnimationLayer::XAnimationLayer(XPixelMap *buffer, bool ownsBuffer, XLayer *below, XLayer *above)
    : XBufferedLayer(buffer, ownsBuffer, below, above) {
    kind_ = kAnimationLayerKind;
}

XAnimationLayer::~XAnimationLayer() {
    while (!animations_.empty()) {
        XAnimation *animation = animations_.front();
        // The entry leaves the list before SetLayer runs, so a call back into RemoveAnimation
        // finds nothing to take and the loop still moves on by one.
        animations_.erase(animations_.begin());
        // Read before the detaching call, so the decision to delete rests on the state the
        // animation had in this layer.
        const bool attached = animation->IsAttached();
        animation->SetLayer(nullptr, false);
        if (attached) {
            delete animation;
        }
    }
}

int32_t XAnimationLayer::IndexOf(const XAnimation *animation) const {
    const auto it = std::find(animations_.begin(), animations_.end(), animation);
    return it == animations_.end() ? -1 : static_cast<int32_t>(it - animations_.begin());
}

void XAnimationLayer::InsertAt(int32_t index, XAnimation *animation) {
    animations_.insert(animations_.begin() + index, animation);
}

// An animation that is not in the list is ignored, so taking it twice does no harm.
void XAnimationLayer::Take(XAnimation *animation) {
    const int32_t index = IndexOf(animation);
    if (index >= 0) {
        animations_.erase(animations_.begin() + index);
    }
}

void XAnimationLayer::InsertFromHead(XAnimation *animation) {
    const int32_t order = animation->GetOrder();
    int32_t index = 0;
    // With orders 9, 5, 5, 2 a new 5 stops at index 1, ahead of the other fives.
    while (index < GetAnimationCount() && animations_[index]->GetOrder() > order) {
        ++index;
    }
    InsertAt(index, animation);
}

void XAnimationLayer::InsertFromTail(XAnimation *animation) {
    const int32_t order = animation->GetOrder();
    int32_t index = GetAnimationCount();
    // With orders 9, 5, 5, 2 a new 5 passes only the 2 and lands at index 3, behind the other
    // fives.
    while (index > 0 && animations_[index - 1]->GetOrder() < order) {
        --index;
    }
    InsertAt(index, animation);
}

void XAnimationLayer::AddAnimation(XAnimation *animation) {
    if (animation == nullptr || Contains(animation)) {
        return;
    }
    InsertFromHead(animation);
    // A newcomer at or below the threshold is made inactive; one above it keeps its own state, so
    // adding does not wake an animation.
    if (animation->IsActive() && animation->GetOrder() <= activeThreshold_) {
        animation->SetAnimationActive(false);
    }
}

void XAnimationLayer::RemoveAnimation(XAnimation *animation) {
    Take(animation);
}

void XAnimationLayer::Reorder(XAnimation *animation) {
    int32_t index = IndexOf(animation);
    if (index < 0) {
        return;
    }
    const int32_t order = animation->GetOrder();
    // The order rose past the neighbour in front. In 9, 5, 2 with the 2 raised to 9, the search
    // from the tail puts it at index 1, behind the old 9. The index is then looked up again for
    // the test below.
    if (index > 0 && animations_[index - 1]->GetOrder() < order) {
        Take(animation);
        InsertFromTail(animation);
        index = IndexOf(animation);
    }
    // The order fell below the neighbour behind. In 9, 5, 2 with the 9 lowered to 2, the search
    // from the head puts it at index 1, in front of the old 2.
    if (index + 1 < GetAnimationCount() && animations_[index + 1]->GetOrder() > order) {
        Take(animation);
        InsertFromHead(animation);
    }
    // Unlike AddAnimation this works both ways: a new order can wake an animation as well as
    // freeze it.
    const bool active = order > activeThreshold_;
    if (active != animation->IsActive()) {
        animation->SetAnimationActive(active);
    }
}

void XAnimationLayer::BringToFront(XAnimation *animation) {
    const int32_t index = IndexOf(animation);
    // Moves only within the animation's own order. One that is absent (-1), first in the list or
    // already ahead of its equals stays put, and OrderChanged is not called.
    if (index <= 0 || animations_[index - 1]->GetOrder() != animation->GetOrder()) {
        return;
    }
    Take(animation);
    InsertFromHead(animation);
    animation->OrderChanged(nullptr);
}

// Order wins over the request: only among equal orders does the animation land directly behind the
// other. A higher other puts it at the front of its own order, as near as it can get; a lower or
// null one sends it to the back of its order. OrderChanged is called even if the place turns out
// the same.
void XAnimationLayer::SendBehind(XAnimation *animation, XAnimation *other) {
    if (animation == nullptr || animation == other || !Contains(animation)) {
        return;
    }
    const int32_t order = animation->GetOrder();
    const int32_t otherIndex = other != nullptr ? IndexOf(other) : -1;
    if (other != nullptr && otherIndex >= 0 && other->GetOrder() == order) {
        if (IndexOf(animation) != otherIndex + 1) {
            Take(animation);
            // The other is looked up again because Take may have shifted it: in A, B, C, when A
            // goes behind C, C moves from index 2 to 1 and A goes in at 2.
            InsertAt(IndexOf(other) + 1, animation);
        }
    } else if (other != nullptr && other->GetOrder() > order) {
        Take(animation);
        InsertFromHead(animation);
    } else {
        Take(animation);
        InsertFromTail(animation);
    }
    animation->OrderChanged(other);
}

// Asks for the place behind whatever now stands in front of the other, and lets SendBehind settle
// differing orders. A null other, or one that is first in the list, leads to BringToFront; one
// that is not in this layer changes nothing.
void XAnimationLayer::PlaceInFrontOf(XAnimation *animation, XAnimation *other) {
    if (animation == nullptr || animation == other) {
        return;
    }
    const int32_t otherIndex = other != nullptr ? IndexOf(other) : -1;
    if (other != nullptr && otherIndex < 0) {
        return;
    }
    if (otherIndex > 0) {
        XAnimation *inFront = animations_[otherIndex - 1];
        if (inFront != animation) {
            SendBehind(animation, inFront);
        }
        return;
    }
    BringToFront(animation);
}

XAnimStackPosition XAnimationLayer::GetStackPosition(XAnimation *animation) const {
    XAnimStackPosition position;
    position.order = animation->GetOrder();
    const int32_t index = IndexOf(animation);
    position.inFront = index > 0 ? animations_[index - 1] : nullptr;
    return position;
}

void XAnimationLayer::RestoreStackPosition(XAnimation *animation,
                                           const XAnimStackPosition &position) {
    // The order goes back first, because SendBehind and BringToFront compare orders to choose the
    // place; the saved neighbour then settles the position among equals.
    animation->SetOrder(position.order);
    if (position.inFront != nullptr) {
        SendBehind(animation, position.inFront);
    } else {
        BringToFront(animation);
    }
}

XAnimation *XAnimationLayer::FindAnimationAt(const XPoint &point, XAnimHitTestFilter *filter) {
    XAnimHitTestFilter &use = filter != nullptr ? *filter : GetHitTestFilter();
    // A press handler may change the list; the walk goes over a copy and skips the departed.
    const std::vector<XAnimation *> snapshot = animations_;
    for (XAnimation *animation : snapshot) {
        if (!Contains(animation)) {
            continue;
        }
        // Orders only fall along the list, so once one animation is at or below the floor, those
        // behind it are too and the walk can end.
        if (animation->GetOrder() <= hitTestFloor_) {
            return nullptr;
        }
        // Accept is asked last, so a filter that acts on the press does not reach an animation
        // that is detached or has moved to another layer.
        if (animation->GetLayer() == this && animation->IsAttached() &&
            use.Accept(*animation, point)) {
            return animation;
        }
    }
    return nullptr;
}

XAnimation *XAnimationLayer::GetAnimationByIndex(int32_t index) const {
    if (index < 0 || index >= GetAnimationCount()) {
        return nullptr;
    }
    return animations_[static_cast<size_t>(index)];
}

XAnimation *XAnimationLayer::FindAnimationByID(int32_t id) const {
    for (XAnimation *animation : animations_) {
        if (animation->GetID() == id) {
            return animation;
        }
    }
    return nullptr;
}

// Built on first use; after SetHitTestFilter with null, the next call makes a default filter
// again.
XAnimHitTestFilter &XAnimationLayer::GetHitTestFilter() {
    if (!hitFilter_) {
        hitFilter_ = std::make_unique<XAnimHitTestFilter>();
    }
    return *hitFilter_;
}

void XAnimationLayer::SetHitTestFilter(std::unique_ptr<XAnimHitTestFilter> filter) {
    hitFilter_ = std::move(filter);
}

int XAnimationLayer::HandleMouseDown(const XEvent &event) {
    // The press is delivered during the search itself, through this filter, which wraps the
    // layer's own. A result therefore means the press was taken, and it must not be passed on as
    // well.
    XAnimMouseDownFilter filter(GetHitTestFilter(), event);
    if (FindAnimationAt(event.GetWhere(), &filter) != nullptr) {
        return 1;
    }
    return XLayer::HandleMouseDown(event);
}

void XAnimationLayer::Step() {
    const std::vector<XAnimation *> snapshot = animations_;
    for (XAnimation *animation : snapshot) {
        // Contains has to come first: an earlier Step may have deleted this animation, and
        // Contains compares only pointers without reading through them.
        if (Contains(animation) && animation->IsActive() && animation->IsDue()) {
            animation->Step();
        }
    }
}

int32_t XAnimationLayer::GetNextStepTime() {
    // The starting value is also the answer when no animation is active or the active ones are all
    // held.
    int32_t next = kNotScheduled;
    for (const XAnimation *animation : animations_) {
        if (animation->IsActive() && !animation->IsHeld()) {
            next = std::min(next, animation->GetNextTime());
        }
    }
    return next;
}

void XAnimationLayer::DrawContent(const XDamage &damage) {
    if (buffer_ == nullptr) {
        return;
    }
    XPixelMapDrawer drawer(*buffer_);
    for (auto it = animations_.rbegin(); it != animations_.rend(); ++it) {
        XAnimation *animation = *it;
        if (animation->IsVisible()) {
            XDrawAnimationFunctor draw(drawer, *animation);
            damage.ForEachRect(draw);
        }
    }
}

void XAnimationLayer::SetHitTestFloor(int32_t order) {
    hitTestFloor_ = order;
}

void XAnimationLayer::SetActiveThreshold(int32_t order) {
    const int32_t old = activeThreshold_;
    if (order == old) {
        return;
    }
    // Walked from the back, lowest order first, so each loop can stop at the first order above the
    // band between the two thresholds. Lowering from 10 to 3 wakes the inactive orders 4 to 10;
    // raising from 3 to 10 freezes the active ones among 4 to 10. Animations outside the band keep
    // their state.
    const std::vector<XAnimation *> snapshot(animations_.rbegin(), animations_.rend());
    if (order < old) {
        for (XAnimation *animation : snapshot) {
            if (!Contains(animation)) {
                continue;
            }
            if (animation->GetOrder() > old) {
                break;
            }
            if (!animation->IsActive() && animation->GetOrder() > order) {
                animation->SetAnimationActive(true);
            }
        }
    } else {
        for (XAnimation *animation : snapshot) {
            if (!Contains(animation)) {
                continue;
            }
            if (animation->GetOrder() > order) {
                break;
            }
            if (animation->IsActive() && animation->GetOrder() > old) {
                animation->SetAnimationActive(false);
            }
        }
    }
    // Stored last, so hooks run by SetAnimationActive during the walk still read the old
    // threshold.
    activeThreshold_ = order;
}
