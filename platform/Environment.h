#pragma once
// The process's environment as the layers above platform/ read it: developer switches such as
// the ceiling on the off-screen copies' vector kernels. Code above platform/ never calls
// std::getenv itself, so the system's environment is read in platform/ alone.

namespace platform {

// The value of the variable `name`, or nullptr when it is not set. The text stays valid until
// the environment changes.
const char *EnvironmentValue(const char *name);

} // namespace platform
