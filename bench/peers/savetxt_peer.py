# numpy.savetxt of the matrix a text-export benchmark wrote (rows x cols
# doubles, row by row: the time, then the channel values), with the formats
# the export gives its columns; prints the seconds of the savetxt call alone
# and with the flush to the disk the export makes before it replaces its file.
import os
import sys
import time

try:
    import numpy as np
except ImportError:
    print("unavailable python3-numpy is not installed")
    sys.exit(0)

path, rows, cols, out, time_decimals, value_decimals = sys.argv[1:7]
rows, cols = int(rows), int(cols)
m = np.fromfile(path, dtype=np.float64).reshape(rows, cols)
fmt = ["%%-20.%sf" % time_decimals] + ["%%-20.%sf\t" % value_decimals] * (cols - 1)
start = time.perf_counter()
np.savetxt(out, m, fmt=fmt, delimiter="", newline="\r\n")
saved = time.perf_counter()
fd = os.open(out, os.O_RDONLY)
os.fsync(fd)
os.close(fd)
flushed = time.perf_counter()
print("savetxt", saved - start)
print("savetxt_fsync", flushed - start)
