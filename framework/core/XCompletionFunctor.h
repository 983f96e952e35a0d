#pragma once
// What an asynchronous read calls when it has finished: either a plain function on the reader
// thread (ZWinBufComplete; for code that is itself thread-safe, such as the buffered resource
// stream) or a posted callback that the main thread's queue runs later (XPostedCallbackFunctor;
// the way back to the main thread for everything else).

#include "framework/core/XPostedCallback.h"

#include <cstdint>
#include <memory>

class XCompletionFunctor {
public:
    virtual ~XCompletionFunctor() = default;
    // `reached` is the address just past the bytes read, `count` how many were read.
    virtual void Call(char *reached, int32_t count) = 0;
};

class ZWinBufComplete : public XCompletionFunctor {
public:
    using Function = void (*)(char *reached, int32_t count, void *user);

    ZWinBufComplete(Function function, void *user) : function_(function), user_(user) {}
    // Calls the function with the address, the count and the user value, on this thread.
    void Call(char *reached, int32_t count) override;

private:
    Function function_;
    void *user_;
};

class XPostedCallbackFunctor : public XCompletionFunctor {
public:
    // Holds the callback until it is posted; once posted, the queue owns it.
    explicit XPostedCallbackFunctor(XPostedCallback *callback) : callback_(callback) {}
    // Posts the callback (once); the address and the count are not passed on.
    void Call(char *reached, int32_t count) override;

private:
    std::unique_ptr<XPostedCallback> callback_;
};
