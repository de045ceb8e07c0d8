# scipy.io.savemat of the matrix a MAT-export benchmark wrote (rows x cols
# doubles, column by column, as the export hands them to the library) with the
# export's four variables, MAT 5 uncompressed, to a file name as it is called
# most; prints the seconds of the savemat call and of the call followed by
# the flush of the file to the disk.
import os
import sys
import time

try:
    import numpy as np
    import scipy.io
except ImportError:
    print("unavailable python3-numpy or python3-scipy is not installed")
    sys.exit(0)

path, rows, cols, out, frequency = sys.argv[1:6]
rows, cols = int(rows), int(cols)
data = np.fromfile(path, dtype=np.float64).reshape(cols, rows).T  # column-major, as the export's
variables = {"SampleFrequency": np.array([[float(frequency)]]),
             "DataCount": np.array([[float(rows)]]),
             "LineCount": np.array([[float(cols)]]),
             "Data": data}
start = time.perf_counter()
scipy.io.savemat(out, variables, do_compression=False)
saved = time.perf_counter()
fd = os.open(out, os.O_RDONLY)
os.fsync(fd)
os.close(fd)
flushed = time.perf_counter()
print("savemat", saved - start)
print("savemat_fsync", flushed - start)
