#pragma once
// The two values of the program's 32-bit flags (BOOL), as the view code
// returns them.
#include "views/core/GraphTypes.h"

#ifndef TRUE
inline constexpr BOOL TRUE = 1;
#endif
#ifndef FALSE
inline constexpr BOOL FALSE = 0;
#endif
