/*
 * Both exports pass their arguments to a CMatFileWriter local to the call and reduce its result to
 * 1 or 0, so its error text is lost on return.
 */
#include "export_mat/VQMat32.h"

#include "export_mat/CMatFileWriter.h"

extern "C" int CreateMatFile(const char* path, double sampleFrequency, const double* data, int rows) {
    CMatFileWriter writer;
    return writer.Write(path, sampleFrequency, data, rows, 1, false) ? 1 : 0;
}

extern "C" int CreateMatFileEx(const char* path, double sampleFrequency, const double* data,
                               int rows, int columns) {
    CMatFileWriter writer;
    // With columns = 1 LineCount is still written, unlike in CreateMatFile.
    return writer.Write(path, sampleFrequency, data, rows, columns, true) ? 1 : 0;
}
