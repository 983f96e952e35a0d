/*
 * Supplies the definitions behind an exception class derived from CException.
 */
#include "activities/stadium/machines/XFSMReadRules.h"

HARROW_IMPLEMENT_EXCEPTION_CLASS(XFSMReadRules, CException)
