#pragma once
// XIdRegistry: finds the live shared object of an id (a number, or any ordered key). The caches
// of shared references use it: sprites, sounds, sound data, animation sets, pixel-map pictures.
//
// The lifetime rule, one for all of them: the registry owns nothing and deletes nothing. An
// object enters under its key when it is made (or registered) and leaves when it is destroyed;
// Leave names the object, so another object of the same key stays where it is. Find answers the
// first of an id's objects that entered and is still there. When an object is deleted is its own
// class's rule (its last user leaving, the purge, a module closing); such a sweep goes through
// Sweep, which takes every chosen object out before it drops the first, so that dropping one
// (deleting it, or giving up a reference) never disturbs the walk, and an object that lives on
// after the drop is no longer found.
//
// One registry per kind of object (Shared), made on first use and never destroyed, so that
// references still held at exit stay valid. Main thread only; nothing is locked.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

template <class Key, class T> class XIdRegistry {
public:
    static XIdRegistry &Shared() {
        static auto *registry = new XIdRegistry;
        return *registry;
    }

    // An object already there under the key is not entered twice.
    void Enter(const Key &key, T *object) {
        Leave(key, object);
        entries_.emplace(key, object);
    }
    // Nothing when the object is not there under the key.
    void Leave(const Key &key, const T *object) {
        auto [it, end] = entries_.equal_range(key);
        for (; it != end; ++it) {
            if (it->second == object) {
                entries_.erase(it);
                return;
            }
        }
    }
    // Null when the key has no object.
    T *Find(const Key &key) const {
        auto it = entries_.lower_bound(key);
        return it != entries_.end() && !(key < it->first) ? it->second : nullptr;
    }
    int32_t GetCount() const { return static_cast<int32_t>(entries_.size()); }

    // Takes out every object that `choose` picks, in key order, then hands each to `drop`.
    template <class Choose, class Drop> void Sweep(Choose choose, Drop drop) {
        std::vector<std::pair<Key, T *>> chosen;
        for (const auto &[key, object] : entries_) {
            if (choose(*object)) {
                chosen.emplace_back(key, object);
            }
        }
        for (const auto &[key, object] : chosen) {
            Leave(key, object);
        }
        for (const auto &entry : chosen) {
            drop(entry.second);
        }
    }

private:
    XIdRegistry() = default;

    std::multimap<Key, T *> entries_;
};
