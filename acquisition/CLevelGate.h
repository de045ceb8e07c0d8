#pragma once
// The level gate of the alarm channel: classifies each written value against
// the alarm limits (0 between, 1 below the lower, 2 above the upper), counts
// runs of equal classes, and accepts a new state only after five equal classes
// in a row; a state other than 0 is held at least the dwell time before it
// may change again.
//
// Time comes from the program clock (platform/Clock.h, steady_clock durations),
// so tests drive it with a manual clock. The main frame owns one gate; the
// sampling thread calls Classify, Update and Reset while a recording runs, the
// user-interface thread calls SetLimits under g_csData while a recording may
// run: the limits are single floats, so the next sample sees either the old or
// the new ones.
#include <chrono>
#include <cstdint>

class CClock;

class CLevelGate {
public:
    // Equal classes in a row that a change needs.
    static constexpr int kRunToChange = 5;
    // Run counters wrap here (the value before wrapping is still reported).
    static constexpr int kRunWrap = 1000;

    // Uses the program clock (GetClock()) unless a clock is given.
    explicit CLevelGate(CClock* clock = nullptr);
    virtual ~CLevelGate() = default;

    void SetLimits(float upper, float lower, float dwellSeconds);
    int Classify(float value) const;
    // The length of the run of equal classes including this one; 0 for a
    // class that is not 0, 1 or 2.
    int CountRun(int cls);
    // True when the accepted state changed to cls.
    bool Update(int cls);
    int GetState() const { return m_nState; }
    // Back to state 0 with empty runs; the last class stays.
    void Reset();

    float Upper() const { return m_fUpper; }
    float Lower() const { return m_fLower; }
    float Dwell() const { return m_fDwell; }

private:
    std::chrono::steady_clock::time_point Now() const;

    CClock* m_pClock;
    float m_fUpper = 0.0f;
    float m_fLower = 0.0f;
    int m_nState = 0;
    int m_nLastClass = 0;
    float m_fDwell = 0.0f;
    std::chrono::steady_clock::time_point m_changedAt{};
    int m_nRun2 = 0, m_nRun1 = 0, m_nRun0 = 0;
};
