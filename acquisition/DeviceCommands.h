#pragma once
// The small device operations the main frame runs outside the sampling loop
// (and the sampling loop's output-state signal): one channel's parameters,
// one balance command, an output state, and the output-state signal of the
// stop delay. Each builds its frame with the instrument's command builder and
// sends it with CInstrument::SendBytes.
//
// The operations that open the handle for their request (IsUnavailable) close
// it again; SetOutputState leaves the handle as it is, since the sampling loop
// calls it with the device open. Any thread; the instrument's mutex guards the
// builder's frame buffer from the build to the copy.
class CInstrument;

// The channel's parameter frame. The channel number unchanged (nothing sent)
// when the device is unavailable, else the send result (1 or 0).
int SendChannelCommand(CInstrument& instrument, int channel);
// The balance frame of channel a with flag b, then a 300 ms wait. 0 when the
// device is unavailable.
int SendBalanceCommand(CInstrument& instrument, int a, int b);
// Output state 0 normal, 1 below the lower limit, 2 above the upper limit,
// 3 during the stop delay. 0 when the device is unavailable.
int SetOutputState(CInstrument& instrument, int state);
// One signal of the stop delay: start, 100 ms, the output state, stop, and
// the handle closed. Nothing when the device is unavailable (false).
bool SendStopDelayState(CInstrument& instrument, float sampleFrequency, int state);
