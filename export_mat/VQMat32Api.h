#pragma once
// Marks the MAT-file library's exports; everything else in it stays internal.
#if defined(VQ_MAT32_BUILD)
#define VQ_MAT32_API __attribute__((visibility("default")))
#else
#define VQ_MAT32_API
#endif
