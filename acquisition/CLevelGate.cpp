/*
 * Turns a stream of classes into a debounced state: Classify gives the class of a value, and
 * Update counts its run through CountRun and moves the state once the run is long enough and the
 * dwell has passed.
 */
#include "acquisition/CLevelGate.h"

#include "platform/Clock.h"

CLevelGate::CLevelGate(CClock* clock) : m_pClock(clock) { m_changedAt = Now(); }

std::chrono::steady_clock::time_point CLevelGate::Now() const {
    return m_pClock ? m_pClock->Now() : GetClock().Now();
}

void CLevelGate::SetLimits(float upper, float lower, float dwellSeconds) {
    m_fUpper = upper;
    m_fLower = lower;
    m_fDwell = dwellSeconds;
}

int CLevelGate::Classify(float value) const {
    // A value equal to a limit counts as between the limits.
    if (value < m_fLower) return 1;
    if (value > m_fUpper) return 2;
    return 0;
}

int CLevelGate::CountRun(int cls) {
    int result = 0;
    switch (cls) {
        case 0:
            m_nRun2 = m_nRun1 = 0;
            m_nRun0 = m_nLastClass != 0 ? 1 : m_nRun0 + 1;
            result = m_nRun0;
            break;
        case 1:
            m_nRun2 = m_nRun0 = 0;
            m_nRun1 = m_nLastClass == 1 ? m_nRun1 + 1 : 1;
            result = m_nRun1;
            break;
        case 2:
            m_nRun1 = m_nRun0 = 0;
            m_nRun2 = m_nLastClass == 2 ? m_nRun2 + 1 : 1;
            result = m_nRun2;
            break;
        default:
            return 0;
    }
    m_nLastClass = cls;
    // Wrapping comes after result is taken: the 1000th equal class reports 1000 and stores 0, so
    // the next one reports 1.
    m_nRun0 %= kRunWrap;
    m_nRun1 %= kRunWrap;
    m_nRun2 %= kRunWrap;
    return result;
}

bool CLevelGate::Update(int cls) {
    if (CountRun(cls) < kRunToChange) return false;
    if (cls == m_nState) return false;
    if (m_nState != 0) {
        // Whole milliseconds held so far against the dwell in milliseconds.
        const auto held =
            std::chrono::duration_cast<std::chrono::milliseconds>(Now() - m_changedAt).count();
        // A dwell of 0.5 refuses the change at 499 ms and allows it at 500 ms. A refusal keeps the
        // run, so a later equal class can still make the change. Leaving state 0 needs no dwell.
        if (static_cast<double>(m_fDwell) * 1000.0 > static_cast<double>(held)) return false;
    }
    m_nState = cls;
    m_changedAt = Now();
    return true;
}

void CLevelGate::Reset() {
    m_nRun0 = m_nRun1 = m_nRun2 = 0;
    m_nState = 0;
    m_changedAt = Now();
}
