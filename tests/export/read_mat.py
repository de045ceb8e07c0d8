# Reads a MAT file back with scipy and prints it as JSON: the variables in file
# order with their names, shapes, classes and values (column-major, float.hex),
# and the file's header fields.
import json
import sys

import scipy.io

path = sys.argv[1]
with open(path, "rb") as f:
    header = f.read(128)
out = {"header_text": header[:116].decode("latin-1").rstrip(" \0"),
       "version": header[124] | (header[125] << 8),
       "endian": header[126:128].decode("latin-1"),
       "vars": []}
info = scipy.io.whosmat(path)
contents = scipy.io.loadmat(path)
for name, shape, cls in info:
    a = contents[name]
    out["vars"].append({"name": name, "shape": list(a.shape), "class": cls, "dtype": str(a.dtype),
                        "values": [float(x).hex() for x in a.flatten(order="F")]})
json.dump(out, sys.stdout)
