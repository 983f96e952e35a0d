#pragma once
// A command target that keeps every command it is sent, in order, and takes each.

#include "framework/core/XCmdTarget.h"

#include <cstdint>
#include <vector>

namespace testsupport {

class CommandRecorder : public XCmdTarget {
public:
    int HandleCommand(int32_t command, XCmdTarget *) override {
        commands.push_back(command);
        return 1;
    }

    std::vector<int32_t> commands;
};

} // namespace testsupport
