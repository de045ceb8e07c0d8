#pragma once
// VectorOp: the element operation of the virtual-channel evaluator, one pass
// over a block of 32-bit floats.
//
// Free function without state; any thread.
#include <cstdint>

enum VectorOpCode : int32_t {
    kVectorAdd = 1,
    kVectorSubtract = 2,
    kVectorMultiply = 3,
    kVectorDivide = 4,
};

// Which sides are blocks (n elements) and which are single values read from
// *left or *right.
enum VectorOpForm : int32_t {
    kBlockBlock = 0,
    kScalarBlock = 1,
    kBlockScalar = 2,
    kScalarScalar = 3,
};

// Divisors nearer zero than this are replaced by +kDivisorFloor, whatever
// their sign, so a division never traps and never gives infinities from a
// zero divisor.
inline constexpr float kDivisorFloor = 1e-15f;

// out[i] = a op b for i in [0, n). Does nothing when a pointer is null, n <= 0,
// op is not 1-4 or form is not 0-3. out may be the same block as left or
// right (in place); other overlaps are not allowed.
void VectorOp(const float* left, const float* right, float* out, int n, int op, int form);
