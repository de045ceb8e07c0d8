#pragma once
// A channel record whose engineering value is its raw count (pulse kind, no
// quadratic, no polynomial, no correction), for the tests that want a
// channel's shown values to be the counts they feed it.
//
// Threads: the test's main thread (writes the channel table).
void IdentityChannel(int channel, float fullScale, int alarm = 0, float limit = 0.0f);
