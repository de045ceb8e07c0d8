#pragma once
// The main frame as the pulse-counter window reaches it: the channel whose
// pulses it counts, and what the frame does when the window resets its count
// or goes.
//
// The main frame implements it; the window holds it until the frame goes.
// User-interface thread only.

class CPulseCounterHost {
public:
    virtual ~CPulseCounterHost() = default;

    virtual int GetCountedPulseChannel() const = 0;
    // The count went back to 0: the pulses not handed over yet belong to the
    // record being discarded, and a running recording starts its record again.
    virtual void OnPulseCounterReset() = 0;
    // The window closes or goes: the threads stop sending pulses to it.
    virtual void OnPulseCounterClosed() = 0;
};
