/*
 * Raises CException for a direction outside 0 to 7 or a neighbourhood left partly unfilled.
 */
#include "activities/stadium/machines/Neighborhood.h"

#include "platform/Exceptions.h"

void Neighborhood::ThrowBadDirection() {
    throw CException("A Stadium neighbour direction must be 0 to 7.");
}

void Neighborhood::ThrowIncomplete() {
    throw CException("A Stadium cell's neighbourhood was not filled in completely.");
}
