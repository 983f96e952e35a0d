// The cost of the loop's per-turn work: posting and draining callbacks (alone and with a
// second thread posting at the same time), and polling a manager full of timers.

#include "framework/core/XPostedCallback.h"
#include "framework/core/XTimer.h"
#include "framework/core/XTimerMgr.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

class Nop : public XPostedCallback {
public:
    explicit Nop(int64_t *runs) : runs_(runs) {}
    void Execute() override { ++*runs_; }

private:
    int64_t *runs_;
};

void BM_PostAndDrain(benchmark::State &state) {
    const int64_t batch = state.range(0);
    int64_t runs = 0;
    for (auto _ : state) {
        for (int64_t i = 0; i < batch; ++i) {
            (new Nop(&runs))->Post();
        }
        RunPostedCallbacks();
    }
    state.SetItemsProcessed(runs);
}
BENCHMARK(BM_PostAndDrain)->Arg(1)->Arg(64)->Arg(1024);

// The drain while another thread keeps posting: the lock is shared with the poster.
void BM_DrainWithAPosterThread(benchmark::State &state) {
    std::atomic<bool> stop{false};
    int64_t posterRuns = 0;
    std::thread poster([&] {
        while (!stop.load(std::memory_order_relaxed)) {
            (new Nop(&posterRuns))->Post();
            std::this_thread::yield();
        }
    });
    int64_t runs = 0;
    for (auto _ : state) {
        for (int i = 0; i < 64; ++i) {
            (new Nop(&runs))->Post();
        }
        RunPostedCallbacks();
    }
    stop = true;
    poster.join();
    RunPostedCallbacks();
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_DrainWithAPosterThread)->UseRealTime();

class Idle : public XTimer {
public:
    Idle() : XTimer(1000000) {}
    void Fire() override {}
};

// A poll where no timer is due: the common case on every 10 ms tick.
void BM_PollTimers(benchmark::State &state) {
    std::vector<std::unique_ptr<Idle>> timers;
    for (int64_t i = 0; i < state.range(0); ++i) {
        timers.push_back(std::make_unique<Idle>());
    }
    for (auto _ : state) {
        PollAllTimerManagers();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PollTimers)->Arg(16)->Arg(256);

} // namespace
