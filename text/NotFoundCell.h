#pragma once
// The cell a table search answers when it finds nothing.

#include "framework/core/XPoint.h"

inline constexpr XPoint kNotFoundCell{-1, -1};
