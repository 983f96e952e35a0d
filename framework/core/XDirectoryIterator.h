#pragma once
// Walking the subfolders of one folder; see XFileIterator.h for how the walk behaves.
//
//   for (XDirectoryIterator it(folder); it.More(); it++) {
//       const XDirSpec sub = it.GetDirSpec();
//   }

#include "framework/core/XFileIterator.h"

class XDirectoryIterator : public ZFindIterator<XDirSpec, true> {
public:
    using ZFindIterator::ZFindIterator;

    XDirSpec GetDirSpec() const { return Current(); }
    // Steps forward by one folder and returns a copy made before the step.
    XDirectoryIterator operator++(int) {
        XDirectoryIterator before(*this);
        Step(1);
        return before;
    }
};
