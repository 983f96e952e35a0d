#pragma once
// Walking the files of one folder (XFileIterator) or its subfolders (XDirectoryIterator,
// XDirectoryIterator.h):
//
//   for (XFileIterator it(folder); it.More(); it++) {
//       const XFileSpec file = it.GetFileSpec();
//   }
//
// An iterator is a value. Copies share one directory search (XFindFileHandle), and so one
// position in it: stepping any copy moves the search on for all of them, while each copy keeps
// standing on the entry it last took. The search is read once, when it starts, and listed in
// name order without regard to case, so what the walk sees doesn't change while it walks.
// Entries whose names begin with a dot are listed like any other; "." and ".." are not.

#include "framework/core/XDirSpec.h"
#include "framework/core/XFileSpec.h"
#include "framework/core/XReferenceCounted.h"

#include <cstdint>
#include <string>
#include <vector>

// One directory search, shared by the iterators copied from one another. Made with one
// reference; the last release ends the search.
class XFindFileHandle : public XReferenceCounted {
public:
    // Starts the search; CFileException cause 1 (generic) when the folder can't be searched.
    explicit XFindFileHandle(const XDirSpec &folder);

    // Moves the search to its next entry that is a folder (`folders`) or is not (`!folders`)
    // and gives its name; false at the end of the listing.
    bool Next(bool folders, std::string &name);

private:
    struct Entry {
        std::string name;
        bool isFolder;
    };
    std::vector<Entry> entries_;
    size_t next_ = 0;
};

// The walk that both iterators share: `PathSpec` is what they stand on (XFileSpec or XDirSpec),
// `kFolders` whether they stop on folders or on everything else.
template <class PathSpec, bool kFolders> class ZFindIterator {
public:
    // Starts the search and stands on its first match (More is false when there is none).
    explicit ZFindIterator(const XDirSpec &folder)
        : search_(new XFindFileHandle(folder)), folder_(folder) {
        try {
            Step(1);
        } catch (...) {
            search_->Release(); // a name past the path limit: no iterator, nothing left open
            throw;
        }
    }
    ZFindIterator(const ZFindIterator &other)
        : current_(other.current_), more_(other.more_), position_(other.position_),
          search_(other.search_), folder_(other.folder_) {
        search_->AddRef();
    }
    ZFindIterator &operator=(const ZFindIterator &other) {
        other.search_->AddRef();
        search_->Release();
        current_ = other.current_;
        more_ = other.more_;
        position_ = other.position_;
        search_ = other.search_;
        folder_ = other.folder_;
        return *this;
    }
    virtual ~ZFindIterator() { search_->Release(); }

    bool More() const { return more_; }
    // How many matches the search has passed, this one included (1 on the first).
    int16_t GetPosition() const { return position_; }

    // Steps forward by `count` matches; a count below 1 does nothing. More is false when the
    // listing ended first, and the iterator then keeps the last match it saw.
    virtual void Step(int16_t count) {
        if (count < 1) {
            return;
        }
        std::string name;
        for (int16_t stepped = 0; stepped < count;) {
            if (!search_->Next(kFolders, name)) {
                more_ = false;
                return;
            }
            current_ = PathSpec(folder_, XString(name.c_str()));
            ++position_;
            ++stepped;
        }
        more_ = true;
    }

protected:
    const PathSpec &Current() const { return current_; }

private:
    PathSpec current_;
    bool more_ = true;
    int16_t position_ = 0;
    XFindFileHandle *search_;
    XDirSpec folder_;
};

class XFileIterator : public ZFindIterator<XFileSpec, false> {
public:
    using ZFindIterator::ZFindIterator;

    XFileSpec GetFileSpec() const { return Current(); }
    // Steps forward by one file and returns a copy made before the step.
    XFileIterator operator++(int) {
        XFileIterator before(*this);
        Step(1);
        return before;
    }
};
