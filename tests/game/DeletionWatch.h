#pragma once
// An object that notes its deletion, for the tests of who owns what: a `Base` made with `args`
// that adds one to `*deletions` when it goes.

namespace gametest {

template <class Base> class Watched : public Base {
public:
    template <class... Args>
    explicit Watched(int *deletions, Args... args) : Base(args...), deletions_(deletions) {}
    ~Watched() override { ++*deletions_; }

private:
    int *deletions_;
};

} // namespace gametest
