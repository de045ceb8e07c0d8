#pragma once
// The MAT-file library's exports, looked up by name by the program after it
// loads the library by its full path (it never unloads it).
//
// Both write a MAT file at `path` (UTF-8) through CMatFileWriter and return 1
// when the file was written completely, 0 when it was not (no file is left
// then, and a file that was there before is kept). CreateMatFile writes
// "SampleFrequency", "DataCount" and a rows x 1 "Data"; CreateMatFileEx also
// "LineCount" and a rows x columns "Data" (column k at element k * rows).
// `data` is read for exactly rows (x columns) doubles and is not copied.
//
// Any thread; each call is independent.
#include "export_mat/VQMat32Api.h"

// The library's file in the program folder.
#define VQ_MAT32_FILE_NAME "libVQMat32.so"

// The exports' types, for the program's look-up by name.
typedef int (*PFN_CreateMatFile)(const char*, double, const double*, int);
typedef int (*PFN_CreateMatFileEx)(const char*, double, const double*, int, int);

extern "C" {
VQ_MAT32_API int CreateMatFile(const char* path, double sampleFrequency, const double* data, int rows);
VQ_MAT32_API int CreateMatFileEx(const char* path, double sampleFrequency, const double* data,
                                 int rows, int columns);
}
