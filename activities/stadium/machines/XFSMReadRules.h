#pragma once
// The machines' rules resource is missing or names a machine that does not exist.

#include "platform/Exceptions.h"

class XFSMReadRules : public CException {
    HARROW_DECLARE_EXCEPTION_CLASS(XFSMReadRules)
public:
    XFSMReadRules() = default;
};
