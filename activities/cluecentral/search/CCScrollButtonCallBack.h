#pragma once
// CCScrollButtonCallBack: one posted step of a scroll button, to the next match for 'sclf' and
// to the previous one otherwise. A display gone by the time it runs makes it do nothing.

#include "activities/cluecentral/search/MResultsBrowser.h"
#include "framework/core/MSafePtrTarget.h"
#include "framework/core/XPostedCallback.h"

#include <cstdint>

class CCScrollButtonCallBack : public XPostedCallback {
public:
    CCScrollButtonCallBack(MResultsBrowser *display, int32_t command);

    void Execute() override;

private:
    XSafePtr<MResultsBrowser> display_;
    int32_t command_;
};
