/*
 * Applies one arithmetic operation across a block of floats, with either side a block or a single
 * value. VectorOp checks the arguments once and picks the operation, ByForm turns the form into
 * template flags, and Loop does the work, so the inner loops carry no run-time choice of operation
 * or form. Full chunks of eight come first, then the remaining elements one by one.
 */
#include "derived/VectorOp.h"

#include <cmath>

namespace {

// -1e-20f becomes +1e-15f, so a tiny negative divisor also changes sign. A NaN fails the
// comparison and is passed on.
inline float Floored(float b) { return std::fabs(b) < kDivisorFloor ? kDivisorFloor : b; }

template <int Op>
inline float Apply(float a, float b)
{
    if constexpr (Op == kVectorAdd)
        return a + b;
    else if constexpr (Op == kVectorSubtract)
        return a - b;
    else if constexpr (Op == kVectorMultiply)
        return a * b;
    else
        return a / b;  // b already floored
}

// The loops run in fixed chunks: the compiler turns each chunk into vector
// instructions even at the default optimisation level, where it leaves
// loops of unknown length scalar. Each chunk loads before it stores, so an
// in-place call stays correct.
constexpr int kChunk = 8;

template <int Op, bool LeftBlock, bool RightBlock>
void Loop(const float* left, const float* right, float* out, int n)
{
    // Both single values are read before anything is stored, and even when the side is a block, so
    // n must be at least 1 here.
    const float ls = *left;
    // A single divisor is floored once, ahead of the loops.
    const float rs = (Op == kVectorDivide && !RightBlock) ? Floored(*right) : *right;
    int i = 0;
    for (; i + kChunk <= n; i += kChunk) {
        float a[kChunk], b[kChunk], r[kChunk];
        for (int j = 0; j < kChunk; ++j) {
            a[j] = LeftBlock ? left[i + j] : ls;
            b[j] = RightBlock ? right[i + j] : rs;
        }
        for (int j = 0; j < kChunk; ++j) {
            float d = (Op == kVectorDivide && RightBlock) ? Floored(b[j]) : b[j];
            r[j] = Apply<Op>(a[j], d);
        }
        for (int j = 0; j < kChunk; ++j)
            out[i + j] = r[j];
    }
    // With n = 19 the chunks cover 0 to 15 and this loop 16 to 18.
    for (; i < n; ++i) {
        float a = LeftBlock ? left[i] : ls;
        float b = RightBlock ? right[i] : rs;
        if (Op == kVectorDivide && RightBlock)
            b = Floored(b);
        out[i] = Apply<Op>(a, b);
    }
}

template <int Op>
void ByForm(const float* left, const float* right, float* out, int n, int form)
{
    switch (form) {
    case kBlockBlock:
        Loop<Op, true, true>(left, right, out, n);
        break;
    case kScalarBlock:
        Loop<Op, false, true>(left, right, out, n);
        break;
    case kBlockScalar:
        Loop<Op, true, false>(left, right, out, n);
        break;
    case kScalarScalar:
        Loop<Op, false, false>(left, right, out, n);
        break;
    default:
        break;
    }
}

}  // namespace

void VectorOp(const float* left, const float* right, float* out, int n, int op, int form)
{
    if (!left || !right || !out || n <= 0 || form < kBlockBlock || form > kScalarScalar)
        return;
    switch (op) {
    case kVectorAdd:
        ByForm<kVectorAdd>(left, right, out, n, form);
        break;
    case kVectorSubtract:
        ByForm<kVectorSubtract>(left, right, out, n, form);
        break;
    case kVectorMultiply:
        ByForm<kVectorMultiply>(left, right, out, n, form);
        break;
    case kVectorDivide:
        ByForm<kVectorDivide>(left, right, out, n, form);
        break;
    default:
        break;
    }
}
