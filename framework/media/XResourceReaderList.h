#pragma once
// A registry of resource readers: (resource type, creator) pairs, where a creator makes the
// object that reads one resource of its type, or answers none. Asked for an id, the list lets
// the resource fetcher chain decide which reader serves it: the fetchers are asked in chain
// order (newest first), and within one fetcher the types in the order they were registered,
// so an id found under 'PCX ' in the newest archive wins over the same id under 'IMG ' in an
// older one, while within one archive 'PCX ' (registered first) wins over 'IMG '.
//
// The list sees the chain only through MResourceChain, the one question it asks of it (does
// fetcher i hold type t with id n?). The fetcher chain installs itself with SetReaderChain;
// until a chain is installed the list finds nothing.
//
// Program-wide instances (image readers, colours initters, sound readers) are function-local
// statics of their owners: made empty at first use, gone at exit.

#include <cstdint>
#include <vector>

class MResourceChain {
public:
    virtual ~MResourceChain() = default;
    virtual int32_t GetFetcherCount() const = 0;
    // Whether fetcher `index` (0 = the head of the chain) holds the resource.
    virtual bool FetcherHasResource(int32_t index, uint32_t type, int32_t id) const = 0;
};

// The chain the reader lists ask, or null when none is installed.
MResourceChain *GetReaderChain();
// Installs the chain the reader lists ask; returns the previous one.
MResourceChain *SetReaderChain(MResourceChain *chain);

// `Product` is what a creator returns: an owning pointer, or a counted reference; its
// default value is "none".
template <class Product> class XResourceReaderList {
public:
    using Creator = Product (*)(uint32_t type, int32_t id);

    // Appends the pair after those already registered; a type may be registered more than
    // once, and nothing is replaced. A null creator is ignored.
    void Register(uint32_t type, Creator creator) {
        if (creator != nullptr) {
            pairs_.push_back({type, creator});
        }
    }

    bool Contains(uint32_t type) const {
        for (const Pair &pair : pairs_) {
            if (pair.type == type) {
                return true;
            }
        }
        return false;
    }

    // The object the first fetcher holding `id` under a registered type has made for it (see
    // above); none when no fetcher holds it. Throws nothing of its own; a creator may.
    Product Create(int32_t id) const {
        const MResourceChain *chain = GetReaderChain();
        return chain != nullptr ? Create(id, *chain) : Product{};
    }

    Product Create(int32_t id, const MResourceChain &chain) const {
        const int32_t count = chain.GetFetcherCount();
        for (int32_t index = 0; index < count; ++index) {
            for (const Pair &pair : pairs_) {
                if (chain.FetcherHasResource(index, pair.type, id)) {
                    return pair.creator(pair.type, id);
                }
            }
        }
        return Product{};
    }

    void DeleteAll() { pairs_.clear(); }

private:
    struct Pair {
        uint32_t type;
        Creator creator;
    };
    std::vector<Pair> pairs_;
};
