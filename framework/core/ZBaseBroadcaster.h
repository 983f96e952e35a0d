#pragma once
// Broadcasters and listeners: a many-to-many link between objects that don't own each other.
// A broadcaster (XMsgBroadcaster<T>) sends each message to every listener (XMsgListener<T>)
// registered with it, highest priority first; listeners of equal priority hear it in the order
// the sorted list gives equal keys, which is not the order in which they were added. Each side
// knows the other, so whichever is destroyed first unlinks itself, and neither ever calls a
// dead object.
//
// A broadcast is safe against what the listeners do while they hear it: a listener may remove
// itself or others, add listeners, or destroy the broadcaster. The broadcast walks the links as
// they stood when it began, passes by any listener no longer linked when its turn comes, and
// stops at once when the broadcaster is destroyed.
//
//   class Pane : public XMsgListener<long> {
//       void ListenToMessage(long& message) override;
//   };
//   XMsgBroadcaster<long> sync;
//   sync.AddListener(&pane, 5);
//   sync.Broadcast('DONE');

#include "framework/core/XSortedByPtrList.h"
#include "framework/core/XSortedList.h"

#include <cstdint>
#include <memory>

class ZBaseListener;

struct ZListenerLink {
    ZBaseListener *listener = nullptr;
    int32_t priority = 0;

    // Links order by priority alone.
    bool operator<(const ZListenerLink &other) const { return priority < other.priority; }
    bool operator==(const ZListenerLink &other) const { return priority == other.priority; }
};

// The links of one broadcaster, lowest priority first.
class ZListOfListeners : public XSortedList<ZListenerLink> {};

class ZBaseBroadcaster {
public:
    ZBaseBroadcaster();
    ZBaseBroadcaster(const ZBaseBroadcaster &) = delete;
    ZBaseBroadcaster &operator=(const ZBaseBroadcaster &) = delete;
    virtual ~ZBaseBroadcaster();

    // While 0, Broadcast sends nothing.
    virtual int IsBroadcasting() const { return broadcasting_; }
    void SetBroadcasting(int broadcasting) { broadcasting_ = broadcasting; }

    // Unlinks the listener (nothing when it isn't linked).
    void RemoveListener(ZBaseListener *listener);
    // The priority of the listener's link; 0 when it isn't linked.
    int32_t GetListenerPriority(ZBaseListener *listener) const;
    // Moves the listener's link to a new priority (nothing when it isn't linked).
    void SetListenerPriority(ZBaseListener *listener, int32_t priority);
    int32_t GetListenerCount() const { return listeners_ ? listeners_->GetCount() : 0; }

protected:
    // Links the listener with its own priority, or with the one given. A listener already
    // linked keeps its one link: two would outlive its unlinking when it dies.
    void AddListener(ZBaseListener *listener);
    void AddListener(ZBaseListener *listener, int32_t priority);

    // Sends the message to every listening listener, highest priority first.
    void BroadcastMessage(void *message);
    virtual void Deliver(ZBaseListener *listener, void *message) = 0;

private:
    ZRBNode *FindLink(ZBaseListener *listener) const;

    std::unique_ptr<ZListOfListeners> listeners_;
    int broadcasting_ = 1;
    // Set while a broadcast runs, so the destructor can tell it to stop.
    bool *destroyedFlag_ = nullptr;
};

class ZBaseListener {
public:
    ZBaseListener() = default;
    ZBaseListener(const ZBaseListener &) = delete;
    ZBaseListener &operator=(const ZBaseListener &) = delete;
    virtual ~ZBaseListener();

    // The priority a link gets when the listener is added without one.
    int32_t GetPriority() const { return priority_; }
    void SetPriority(int32_t priority) { priority_ = priority; }
    // While 0, broadcasts pass the listener by.
    virtual int IsListening() const { return listening_; }
    void SetListening(int listening) { listening_ = listening; }

    // Called by the broadcasters' own operations, not by users.
    void AddBroadcaster(ZBaseBroadcaster *broadcaster);
    void RemoveBroadcaster(ZBaseBroadcaster *broadcaster);

private:
    std::unique_ptr<XSortedByPtrList<ZBaseBroadcaster *>> broadcasters_;
    int32_t priority_ = 0;
    int listening_ = 1;
};

template <class T> class XMsgListener : public ZBaseListener {
public:
    virtual void ListenToMessage(T &message) = 0;
};

template <class T> class XMsgBroadcaster : public ZBaseBroadcaster {
public:
    void AddListener(XMsgListener<T> *listener) { ZBaseBroadcaster::AddListener(listener); }
    void AddListener(XMsgListener<T> *listener, int32_t priority) {
        ZBaseBroadcaster::AddListener(listener, priority);
    }

    // Listeners get the message by reference and may change it for those after them.
    void Broadcast(T &message) { BroadcastMessage(&message); }
    void Broadcast(const T &message) {
        T copy(message);
        BroadcastMessage(&copy);
    }

protected:
    void Deliver(ZBaseListener *listener, void *message) override {
        static_cast<XMsgListener<T> *>(listener)->ListenToMessage(*static_cast<T *>(message));
    }
};
