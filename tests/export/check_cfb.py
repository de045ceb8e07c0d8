# Checks a compound file strictly (olefile, raising on any incorrect structure,
# and xlrd's own reader) and compares its "Workbook" stream with the test
# pattern of the given length (or prints the stream's length when none is given).
import io
import json
import sys

import numpy as np
import olefile
import xlrd.compdoc

path = sys.argv[1]
expected = int(sys.argv[2]) if len(sys.argv) > 2 else None
out = {}
ole = olefile.OleFileIO(path, raise_defects=olefile.DEFECT_INCORRECT)
out["streams"] = ["/".join(e) for e in ole.listdir()]
data = ole.openstream("Workbook").read()
out["size"] = len(data)
out["sector_size"] = ole.sectorsize
ole.close()

log = io.StringIO()
with open(path, "rb") as f:
    doc = xlrd.compdoc.CompDoc(f.read(), logfile=log)
same = doc.get_named_stream("Workbook") == data
out["xlrd_same"] = bool(same)
out["xlrd_log"] = log.getvalue()

if expected is not None:
    i = np.arange(expected, dtype=np.uint64)
    pattern = ((i * np.uint64(7) + (i >> np.uint64(9))) & np.uint64(0xFF)).astype(np.uint8).tobytes()
    out["pattern_ok"] = data[:expected] == pattern
    out["padding_zero"] = all(b == 0 for b in data[expected:])
json.dump(out, sys.stdout)
