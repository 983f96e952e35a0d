/*
 * Links broadcasters and listeners in both directions and delivers messages over those links. A
 * broadcaster holds links sorted by priority, a listener holds the set of its broadcasters, and
 * adding or removing updates both sides so that either destructor can undo the link on the other.
 * Delivery runs over a copied order and checks each link again before using it. A flag on the
 * broadcast's stack, reached through destroyedFlag_, reports that the broadcaster died meanwhile.
 */
#include "framework/core/ZBaseBroadcaster.h"

#include <vector>

namespace {

// Lets the destructor tell a running broadcast (and any broadcast it is nested in) that the
// broadcaster is gone.
class BroadcastGuard {
public:
    // Saves the enclosing broadcast's flag and puts its own in place, so the broadcaster always
    // points at the innermost one. The destructor marks that one alone, and each guard passes the
    // news outward as it unwinds.
    explicit BroadcastGuard(bool *&flag) : flag_(flag), outer_(flag) { flag_ = &destroyed; }
    ~BroadcastGuard() {
        if (!destroyed) {
            flag_ = outer_;
        } else if (outer_ != nullptr) {
            *outer_ = true; // `flag_` went with the broadcaster
        }
    }
    BroadcastGuard(const BroadcastGuard &) = delete;
    BroadcastGuard &operator=(const BroadcastGuard &) = delete;

    bool destroyed = false;

private:
    bool *&flag_;
    bool *outer_;
};

} // namespace

ZBaseBroadcaster::ZBaseBroadcaster() = default;

ZBaseBroadcaster::~ZBaseBroadcaster() {
    if (destroyedFlag_ != nullptr) {
        *destroyedFlag_ = true;
    }
    if (!listeners_) {
        return;
    }
    // Only the listeners' sets change here, so this walk over the links is not disturbed.
    ZRBNode *position = listeners_->Last();
    while (ZRBNode *node = listeners_->Previous(position)) {
        ZListOfListeners::ValueOf(node).listener->RemoveBroadcaster(this);
    }
}

ZRBNode *ZBaseBroadcaster::FindLink(ZBaseListener *listener) const {
    if (!listeners_) {
        return nullptr;
    }
    // A linear search, since the links are sorted by priority and not by listener.
    ZRBNode *position = listeners_->First();
    while (ZRBNode *node = listeners_->Next(position)) {
        if (ZListOfListeners::ValueOf(node).listener == listener) {
            return node;
        }
    }
    return nullptr;
}

void ZBaseBroadcaster::AddListener(ZBaseListener *listener) {
    AddListener(listener, listener->GetPriority());
}

void ZBaseBroadcaster::AddListener(ZBaseListener *listener, int32_t priority) {
    if (listener == nullptr || FindLink(listener) != nullptr) {
        return;
    }
    if (!listeners_) {
        listeners_ = std::make_unique<ZListOfListeners>();
    }
    listeners_->Insert(listeners_->MakeNode({listener, priority}));
    listener->AddBroadcaster(this);
}

void ZBaseBroadcaster::RemoveListener(ZBaseListener *listener) {
    if (ZRBNode *node = FindLink(listener)) {
        listeners_->Remove(node);
    }
    // Done even when no link was found; removing a broadcaster twice from the listener's set must
    // therefore be harmless.
    if (listener != nullptr) {
        listener->RemoveBroadcaster(this);
    }
}

int32_t ZBaseBroadcaster::GetListenerPriority(ZBaseListener *listener) const {
    ZRBNode *node = FindLink(listener);
    return node != nullptr ? ZListOfListeners::ValueOf(node).priority : 0;
}

void ZBaseBroadcaster::SetListenerPriority(ZBaseListener *listener, int32_t priority) {
    if (ZRBNode *node = FindLink(listener)) {
        // The link is taken out and inserted again because changing the priority in place would
        // break the sort order. A broadcast already running keeps the listener's old turn.
        listeners_->Remove(node);
        listeners_->Insert(listeners_->MakeNode({listener, priority}));
    }
}

void ZBaseBroadcaster::BroadcastMessage(void *message) {
    if (IsBroadcasting() == 0 || !listeners_ || listeners_->GetCount() == 0) {
        return;
    }
    // The links as they stand now, highest priority first.
    std::vector<ZBaseListener *> order;
    order.reserve(static_cast<size_t>(listeners_->GetCount()));
    ZRBNode *position = listeners_->Last();
    while (ZRBNode *node = listeners_->Previous(position)) {
        order.push_back(ZListOfListeners::ValueOf(node).listener);
    }

    BroadcastGuard guard(destroyedFlag_);
    for (ZBaseListener *listener : order) {
        // The link is looked up by comparing pointers, before the listener is touched, because an
        // earlier listener may have destroyed this one. A listener added during the broadcast is
        // not in the copied order and first hears the next message.
        if (FindLink(listener) != nullptr && listener->IsListening() != 0) {
            Deliver(listener, message);
            // Read from the stack, since after Deliver even the members may be gone.
            if (guard.destroyed) {
                return; // `this` is gone
            }
        }
    }
}

ZBaseListener::~ZBaseListener() {
    if (!broadcasters_) {
        return;
    }
    // Each RemoveListener takes the broadcaster out of the set, so the set shrinks to empty.
    while (broadcasters_->GetCount() > 0) {
        ZRBNode *position = broadcasters_->First();
        broadcasters_->Next(position)->RemoveListener(this);
    }
}

void ZBaseListener::AddBroadcaster(ZBaseBroadcaster *broadcaster) {
    if (!broadcasters_) {
        broadcasters_ = std::make_unique<XSortedByPtrList<ZBaseBroadcaster *>>();
    }
    // One entry per broadcaster is enough, as a single removal must clear it.
    if (!broadcasters_->Contains(broadcaster)) {
        broadcasters_->Insert(broadcaster);
    }
}

void ZBaseListener::RemoveBroadcaster(ZBaseBroadcaster *broadcaster) {
    if (broadcasters_) {
        broadcasters_->Remove(broadcaster);
    }
}
