#include "framework/core/XIdler.h"

#include "framework/core/ZPollList.h"

#include <memory>

namespace {

// Made with the first idler and deleted with the last, as plain pointers so that idlers
// destroyed during static destruction find it in a known state.
ZPollList<XIdler> *gIdlers = nullptr;

template <typename Call> void ForEachActiveIdler(Call call) {
    if (gIdlers == nullptr) {
        return;
    }
    gIdlers->ForEach([&call](XIdler *idler) {
        if (!idler->IsSuspended()) {
            call(idler);
        }
    });
}

} // namespace

XIdler::XIdler(int suspended) : suspended_(suspended) {
    if (gIdlers == nullptr) {
        gIdlers = new ZPollList<XIdler>;
    }
    gIdlers->Append(this);
}

XIdler::~XIdler() {
    gIdlers->Remove(this);
    if (gIdlers->IsEmpty()) {
        std::unique_ptr<ZPollList<XIdler>> idlers(gIdlers);
        gIdlers = nullptr;
    }
}

void RunIdlers() {
    ForEachActiveIdler([](XIdler *idler) { idler->Idle(); });
}

void BeginIdlers() {
    ForEachActiveIdler([](XIdler *idler) { idler->IdleBegin(); });
}

void EndIdlers() {
    ForEachActiveIdler([](XIdler *idler) { idler->IdleEnd(); });
}

bool HasRunningIdlers() {
    if (gIdlers == nullptr) {
        return false;
    }
    for (const XIdler *idler : gIdlers->Snapshot()) {
        if (!idler->IsSuspended()) {
            return true;
        }
    }
    return false;
}
