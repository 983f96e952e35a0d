/*
 * Runs the window refresh over a small tree of fake windows that append to one shared log, so the
 * log shows which windows were reached, in what order, and whether invalidation came before
 * update.
 */
#include "framework/media/MRefreshWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct FakeWindow : MRefreshWindow {
    FakeWindow(std::string n, std::vector<std::string> &l) : name(std::move(n)), log(l) {}
    MRefreshWindow *GetFirstChild() override {
        return children.empty() ? nullptr : children.front().get();
    }
    MRefreshWindow *GetNextSibling() override { return next; }
    // A call without erase logs "?", which fails the comparisons below.
    void Invalidate(bool erase) override { log.push_back(name + (erase ? " invalidate" : " ?")); }
    void Update() override { log.push_back(name + " update"); }
    FakeWindow &Add(const std::string &childName) {
        children.push_back(std::make_unique<FakeWindow>(childName, log));
        if (children.size() > 1) {
            // The vector owns the windows; the sibling link is a plain pointer to the newest one.
            children[children.size() - 2]->next = children.back().get();
        }
        return *children.back();
    }

    std::string name;
    std::vector<std::string> &log;
    std::vector<std::unique_ptr<FakeWindow>> children;
    FakeWindow *next = nullptr;
};

} // namespace

TEST(MRefreshWindowTest, RefreshWindowsWalksAsDeepAsAsked) {
    std::vector<std::string> log;
    FakeWindow main("main", log);
    FakeWindow &view = main.Add("view");
    view.Add("a").Add("a1");
    view.Add("b");

    RefreshWindows(&view, kRefreshInvalidate | kRefreshUpdate, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"view invalidate", "view update"}));

    log.clear();
    // Depth -1 sets no limit, and a window's children come before its next sibling.
    RefreshWindows(&view, kRefreshUpdate, -1);
    EXPECT_EQ(log, (std::vector<std::string>{"view update", "a update", "a1 update", "b update"}));

    log.clear();
    // The skipped start still counts as a level: depth 2 reaches a and b but not a1.
    RefreshWindows(&view, kRefreshInvalidate | kRefreshSkipStart, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"a invalidate", "b invalidate"}));

    log.clear();
    RefreshWindows(nullptr, kRefreshUpdate, 1); // no window and no main window: nothing
    EXPECT_TRUE(log.empty());
    SetRefreshRoots(&main, &view);
    RefreshWindows(nullptr, kRefreshUpdate, 0);
    RefreshWindows(&main, kRefreshUpdate | kRefreshActiveView, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"main update", "view update"}));
    // The roots point at windows local to this test, so they are cleared before those go away.
    SetRefreshRoots(nullptr, nullptr);
}
