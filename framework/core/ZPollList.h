#pragma once
// A registration list that may change while it is walked: the timers of a timer manager, the
// managers, the idle tasks. Their callbacks create and destroy entries (a timer's Fire may
// destroy itself, another timer, or the last timer of the default manager, which deletes the
// manager and its list), so a walk must never touch an entry or a list that is gone.
//
// A walk visits the entries in order, taking each position afresh: an entry appended during
// the walk is reached in the same walk, an entry removed before it was reached is skipped, and
// when the list itself is destroyed the walk ends without touching it. Walks may nest.

#include <algorithm>
#include <cstddef>
#include <vector>

template <typename T> class ZPollList {
public:
    ZPollList() = default;
    ~ZPollList() {
        for (Walk *walk = walks_; walk != nullptr; walk = walk->outer) {
            walk->listAlive = false;
        }
    }

    ZPollList(const ZPollList &) = delete;
    ZPollList &operator=(const ZPollList &) = delete;

    void Append(T *item) { items_.push_back(item); }

    // Unlinks the last entry equal to `item`; false when there is none.
    bool Remove(T *item) {
        auto it = std::find(items_.rbegin(), items_.rend(), item);
        if (it == items_.rend()) {
            return false;
        }
        const size_t index = static_cast<size_t>(items_.rend() - it) - 1;
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        for (Walk *walk = walks_; walk != nullptr; walk = walk->outer) {
            if (index < walk->next) {
                --walk->next;
            }
        }
        return true;
    }

    bool Contains(const T *item) const {
        return std::find(items_.begin(), items_.end(), item) != items_.end();
    }
    size_t Size() const { return items_.size(); }
    bool IsEmpty() const { return items_.empty(); }
    // A copy of the entries, for walks that must not see later changes.
    std::vector<T *> Snapshot() const { return items_; }

    // Calls visit(entry) for each entry (see above). `visit` may destroy this list.
    template <typename Visit> void ForEach(Visit visit) {
        Walk walk{0, true, walks_};
#pragma GCC diagnostic push
#if defined(__GNUC__) && !defined(__clang__)
        // The walk unlinks itself on every way out (Unlink below) unless the list is gone.
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
        walks_ = &walk;
#pragma GCC diagnostic pop
        struct Unlink {
            ZPollList *list;
            Walk *walk;
            ~Unlink() {
                if (walk->listAlive) {
                    list->walks_ = walk->outer;
                }
            }
        } unlink{this, &walk};
        while (walk.listAlive && walk.next < items_.size()) {
            T *item = items_[walk.next++];
            visit(item);
        }
    }

private:
    struct Walk {
        size_t next;
        bool listAlive;
        Walk *outer;
    };

    std::vector<T *> items_;
    Walk *walks_ = nullptr;
};
