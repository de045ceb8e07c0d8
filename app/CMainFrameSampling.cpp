// Sampling commands of the main frame: start, pause, stop, stop delay, balance, zero and the worker loop.
