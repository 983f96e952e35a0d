/*
 * Applies the framework's exception-class macro to XFSMReadRules, paired with CException.
 */
#include "activities/stadium/XFSMReadRules.h"

HARROW_IMPLEMENT_EXCEPTION_CLASS(XFSMReadRules, CException)
