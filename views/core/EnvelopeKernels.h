#pragma once
// The inner loops of the curve reduction and of the file envelopes: the
// smallest and largest of a run of samples, sixteen or eight at a time.
//
// A NaN among floats counts as 0 here: a NaN sample is drawn on the row of 0
// (its pixel row truncates to 0), so the extremes of a run with NaN in it
// must reach that row too. Free functions without state; any thread.
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Smallest and largest of p[0..n) into *lo, *hi (n >= 1).
inline void MinMaxInt16(const int16_t* p, size_t n, int16_t* lo, int16_t* hi) {
    int16_t mn = p[0], mx = p[0];
    size_t i = 0;
#if defined(__SSE2__)
    if (n >= 16) {
        __m128i vmn = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i vmx = vmn;
        __m128i wmn = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
        __m128i wmx = wmn;
        for (i = 16; i + 16 <= n; i += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 8));
            vmn = _mm_min_epi16(vmn, a);
            vmx = _mm_max_epi16(vmx, a);
            wmn = _mm_min_epi16(wmn, b);
            wmx = _mm_max_epi16(wmx, b);
        }
        vmn = _mm_min_epi16(vmn, wmn);
        vmx = _mm_max_epi16(vmx, wmx);
        alignas(16) int16_t a[8], b[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(a), vmn);
        _mm_store_si128(reinterpret_cast<__m128i*>(b), vmx);
        for (int k = 0; k < 8; ++k) {
            if (a[k] < mn) mn = a[k];
            if (b[k] > mx) mx = b[k];
        }
    }
#endif
    for (; i < n; ++i) {
        if (p[i] < mn) mn = p[i];
        if (p[i] > mx) mx = p[i];
    }
    *lo = mn;
    *hi = mx;
}

inline float NanAsZero(float v) { return v == v ? v : 0.0f; }

// Smallest and largest of p[0..n), a NaN taken as 0 (n >= 1).
inline void MinMaxFloat(const float* p, size_t n, float* lo, float* hi) {
    float mn = NanAsZero(p[0]), mx = mn;
    size_t i = 0;
#if defined(__SSE2__)
    if (n >= 8) {
        auto load = [](const float* q) {
            const __m128 v = _mm_loadu_ps(q);
            return _mm_andnot_ps(_mm_cmpunord_ps(v, v), v);  // NaN -> +0
        };
        __m128 vmn = load(p), vmx = vmn;
        __m128 wmn = load(p + 4), wmx = wmn;
        for (i = 8; i + 8 <= n; i += 8) {
            const __m128 a = load(p + i), b = load(p + i + 4);
            vmn = _mm_min_ps(vmn, a);
            vmx = _mm_max_ps(vmx, a);
            wmn = _mm_min_ps(wmn, b);
            wmx = _mm_max_ps(wmx, b);
        }
        vmn = _mm_min_ps(vmn, wmn);
        vmx = _mm_max_ps(vmx, wmx);
        alignas(16) float a[4], b[4];
        _mm_store_ps(a, vmn);
        _mm_store_ps(b, vmx);
        for (int k = 0; k < 4; ++k) {
            if (a[k] < mn) mn = a[k];
            if (b[k] > mx) mx = b[k];
        }
    }
#endif
    for (; i < n; ++i) {
        const float v = NanAsZero(p[i]);
        if (v < mn) mn = v;
        if (v > mx) mx = v;
    }
    *lo = mn;
    *hi = mx;
}
