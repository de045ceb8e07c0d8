#include "export_mat/CMatFileWriter.h"

#include <cstring>
#include <matio.h>
#include <sys/stat.h>
#include <vector>

#include "platform/CReplacingOutputFile.h"

namespace {

constexpr uint64_t kMat5HeaderBytes = 128;

uint64_t Pad8(uint64_t n) { return (n + 7) / 8 * 8; }

struct Variable {
    const char* name;
    size_t rows, cols;
    const double* data;
};

}  // namespace

uint64_t CMatFileWriter::Mat5MatrixBytes(const std::string& name, uint64_t rows, uint64_t cols) {
    uint64_t nameBytes = name.size() <= 4 ? 8 : 8 + Pad8(name.size());  // short names pack into the tag
    return 8            // matrix tag
           + 16         // array flags
           + 16         // dimensions (two 32-bit values)
           + nameBytes  // name
           + 8 + Pad8(rows * cols * 8);  // real part
}

bool CMatFileWriter::NeedsMat73(uint64_t rows, uint64_t cols, uint64_t mat5Limit) {
    // The byte count in the matrix tag leaves out the tag itself.
    return Mat5MatrixBytes("Data", rows, cols) - 8 > mat5Limit;
}

bool CMatFileWriter::Write(const char* path, double sampleFrequency, const double* data, int rows,
                           int columns, bool withLineCount) {
    m_error.clear();
    m_usedMat73 = false;
    if (!path || !*path || rows < 0 || columns < 0 || (!data && rows > 0 && columns > 0)) {
        m_error = "bad arguments";
        return false;
    }
    const double dataCount = rows;
    const double lineCount = columns;
    std::vector<Variable> vars = {{"SampleFrequency", 1, 1, &sampleFrequency},
                                  {"DataCount", 1, 1, &dataCount}};
    if (withLineCount) vars.push_back({"LineCount", 1, 1, &lineCount});
    vars.push_back({"Data", size_t(rows), size_t(columns), data});

    uint64_t expected = kMat5HeaderBytes;
    for (const Variable& v : vars) expected += Mat5MatrixBytes(v.name, v.rows, v.cols);
    m_usedMat73 = NeedsMat73(uint64_t(rows), uint64_t(columns), m_mat5Limit);

    // The file is written beside the target and moved over it only when
    // complete and synced, so a full disk never costs the old export.
    CReplacingOutputFile out;
    if (!out.OpenByPath(path)) {
        m_error = std::string("cannot create the file: ") + std::strerror(out.ErrorCode());
        return false;
    }
    mat_t* mat = Mat_CreateVer(out.TempPath().c_str(), nullptr, m_usedMat73 ? MAT_FT_MAT73 : MAT_FT_MAT5);
    if (!mat) {
        m_error = "cannot create the MAT file";
        return false;
    }
    bool ok = true;
    for (const Variable& v : vars) {
        size_t dims[2] = {v.rows, v.cols};
        // matio only reads the data of a variable made with MAT_F_DONT_COPY_DATA.
        matvar_t* var = Mat_VarCreate(v.name, MAT_C_DOUBLE, MAT_T_DOUBLE, 2, dims,
                                      const_cast<double*>(v.data), MAT_F_DONT_COPY_DATA);
        if (!var || Mat_VarWrite(mat, var, MAT_COMPRESSION_NONE) != 0) {
            ok = false;
            m_error = std::string("cannot write the variable ") + v.name;
        }
        if (var) Mat_VarFree(var);
        if (!ok) break;
    }
    if (Mat_Close(mat) != 0 && ok) {
        ok = false;
        m_error = "cannot close the MAT file";
    }
    if (ok && !m_usedMat73) {
        // matio does not report a short write of its data part.
        struct stat st;
        if (::stat(out.TempPath().c_str(), &st) != 0 || uint64_t(st.st_size) != expected) {
            ok = false;
            m_error = "the MAT file is incomplete (disk full?)";
        }
    }
    if (ok && !out.Commit()) {
        ok = false;
        m_error = std::string(out.FailedToPlace() ? "cannot replace the file: " : "cannot write the MAT file: ") +
                  std::strerror(out.ErrorCode());
    }
    return ok;
}
