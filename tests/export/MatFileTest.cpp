// The MAT-file library, loaded by its path in the program folder as the
// program loads it, its files read back by scipy; and its writer compiled in,
// to reach the MAT 7.3 switch with a small limit.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <matio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ExportTestSupport.h"
#include "export_mat/CMatFileWriter.h"
#include "export_mat/VQMat32.h"
#include "platform/CReplacingOutputFile.h"

using namespace exporttest;

namespace {

struct Library {
    Library() {
        const std::string path = std::string(VQ_BIN_DIR) + "/" + VQ_MAT32_FILE_NAME;
        handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) return;
        createMatFile = reinterpret_cast<PFN_CreateMatFile>(::dlsym(handle, "CreateMatFile"));
        createMatFileEx = reinterpret_cast<PFN_CreateMatFileEx>(::dlsym(handle, "CreateMatFileEx"));
    }
    // Never unloaded, as in the program.
    void* handle = nullptr;
    PFN_CreateMatFile createMatFile = nullptr;
    PFN_CreateMatFileEx createMatFileEx = nullptr;
};

const Library& Lib() {
    static Library lib;
    return lib;
}

std::string Hex(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a", v);
    return buf;
}

struct MatVar {
    std::string name;
    std::vector<int> shape;
    std::string cls;
    std::vector<std::string> values;
};

std::vector<MatVar> ReadMat(const std::string& path, QJsonObject* whole = nullptr) {
    QJsonObject r = RunReader("read_mat.py", {path});
    if (whole) *whole = r;
    std::vector<MatVar> vars;
    for (const QJsonValue& v : r["vars"].toArray()) {
        QJsonObject o = v.toObject();
        MatVar m;
        m.name = o["name"].toString().toStdString();
        for (const QJsonValue& d : o["shape"].toArray()) m.shape.push_back(d.toInt());
        m.cls = o["class"].toString().toStdString();
        // float.hex() texts, read back exactly (signed zero and infinities too).
        for (const QJsonValue& x : o["values"].toArray())
            m.values.push_back(Hex(std::strtod(x.toString().toStdString().c_str(), nullptr)));
        vars.push_back(m);
    }
    return vars;
}

std::vector<std::string> HexAll(const double* v, size_t n) {
    std::vector<std::string> out;
    for (size_t i = 0; i < n; ++i) out.push_back(Hex(v[i]));
    return out;
}

// Doubles whose bits all matter: thirds, tiny and huge values, signed zero,
// infinities, a NaN.
std::vector<double> Values(size_t n) {
    std::vector<double> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = (double(i) + 1) / 3.0 * (i % 2 ? -1 : 1);
    if (n > 3) {
        v[1] = 5e-324;
        v[2] = -0.0;
        v[3] = 1.7976931348623157e308;
    }
    if (n > 5) {
        v[4] = INFINITY;
        v[5] = -INFINITY;
    }
    if (n > 7) {
        v[6] = NAN;
        v[7] = -2.2250738585072014e-308;  // the smallest normal, negative
    }
    return v;
}

// `n` doubles that end exactly at an unreadable page: reading one more crashes.
class GuardedDoubles {
public:
    explicit GuardedDoubles(size_t n) : m_n(n) {
        const size_t page = size_t(::sysconf(_SC_PAGESIZE));
        const size_t bytes = (n * 8 + page - 1) / page * page;
        m_size = bytes + page;
        m_base = static_cast<char*>(::mmap(nullptr, m_size, PROT_READ | PROT_WRITE,
                                           MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        ::mprotect(m_base + bytes, page, PROT_NONE);
        m_data = reinterpret_cast<double*>(m_base + bytes - n * 8);
    }
    ~GuardedDoubles() { ::munmap(m_base, m_size); }
    double* data() { return m_data; }

private:
    size_t m_n, m_size;
    char* m_base;
    double* m_data;
};

}  // namespace

TEST(VQMat32, ExportsAreFoundByName) {
    ASSERT_NE(Lib().handle, nullptr) << ::dlerror();
    EXPECT_NE(Lib().createMatFile, nullptr);
    EXPECT_NE(Lib().createMatFileEx, nullptr);
}

// CreateMatFileEx: the four variables in order, their shapes, classes and the
// exact values, column k of the caller's array as column k of "Data"; read
// exactly rows x columns doubles.
TEST(VQMat32, CreateMatFileExWritesTheFourVariables) {
    ASSERT_NE(Lib().createMatFileEx, nullptr);
    struct Case {
        int rows, columns;
    };
    for (const Case& c : {Case{7, 3}, Case{1, 1}, Case{0, 3}, Case{5, 0}}) {
        SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns));
        const size_t n = size_t(c.rows) * size_t(c.columns);
        GuardedDoubles data(n);
        std::vector<double> v = Values(n);
        std::copy(v.begin(), v.end(), data.data());
        ScratchDir dir("vqexport");
        const std::string path = dir.File("data.mat");
        EXPECT_EQ(Lib().createMatFileEx(path.c_str(), 1000.0, data.data(), c.rows, c.columns), 1);
        QJsonObject whole;
        std::vector<MatVar> vars = ReadMat(path, &whole);
        EXPECT_EQ(whole["version"].toInt(), 0x0100);  // MAT 5
        EXPECT_EQ(whole["endian"].toString().toStdString(), "IM");
        ASSERT_EQ(vars.size(), 4u);
        const char* names[] = {"SampleFrequency", "DataCount", "LineCount", "Data"};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(vars[i].name, names[i]);
            EXPECT_EQ(vars[i].cls, "double");
        }
        EXPECT_EQ(vars[0].shape, (std::vector<int>{1, 1}));
        EXPECT_EQ(vars[0].values, std::vector<std::string>{Hex(1000.0)});
        EXPECT_EQ(vars[1].values, std::vector<std::string>{Hex(c.rows)});
        EXPECT_EQ(vars[2].values, std::vector<std::string>{Hex(c.columns)});
        EXPECT_EQ(vars[3].shape, (std::vector<int>{c.rows, c.columns}));
        EXPECT_EQ(vars[3].values, HexAll(v.data(), n));
        EXPECT_EQ(dir.List(), std::vector<std::string>{"data.mat"});
    }
}

TEST(VQMat32, CreateMatFileWritesAColumn) {
    ASSERT_NE(Lib().createMatFile, nullptr);
    for (int rows : {6, 0}) {
        GuardedDoubles data{size_t(rows)};
        std::vector<double> v = Values(size_t(rows));
        std::copy(v.begin(), v.end(), data.data());
        ScratchDir dir("vqexport");
        const std::string path = dir.File("one.mat");
        EXPECT_EQ(Lib().createMatFile(path.c_str(), 250.5, data.data(), rows), 1);
        std::vector<MatVar> vars = ReadMat(path);
        ASSERT_EQ(vars.size(), 3u);
        EXPECT_EQ(vars[0].name, "SampleFrequency");
        EXPECT_EQ(vars[0].values, std::vector<std::string>{Hex(250.5)});
        EXPECT_EQ(vars[1].name, "DataCount");
        EXPECT_EQ(vars[1].values, std::vector<std::string>{Hex(rows)});
        EXPECT_EQ(vars[2].name, "Data");
        EXPECT_EQ(vars[2].shape, (std::vector<int>{rows, 1}));
        EXPECT_EQ(vars[2].values, HexAll(v.data(), size_t(rows)));
    }
}

// A file that can't be written gives 0 and leaves nothing; a file that was
// there is kept when the new one can't be completed (full disk).
TEST(VQMat32, FailuresReturnZeroAndKeepTheOldFile) {
    ASSERT_NE(Lib().createMatFileEx, nullptr);
    ScratchDir dir("vqexport");
    std::vector<double> v = Values(300000);
    EXPECT_EQ(Lib().createMatFileEx(dir.File("no/such/dir.mat").c_str(), 1, v.data(), 10, 1), 0);
    EXPECT_EQ(Lib().createMatFileEx(nullptr, 1, v.data(), 10, 1), 0);
    EXPECT_EQ(Lib().createMatFileEx(dir.File("neg.mat").c_str(), 1, v.data(), -1, 1), 0);
    EXPECT_TRUE(dir.List().empty());

    const std::string path = dir.File("old.mat");
    { FILE* f = std::fopen(path.c_str(), "wb"); std::fputs("old", f); std::fclose(f); }
    int result;
    {
        CFileSizeLimit limit(1u << 20);
        result = Lib().createMatFileEx(path.c_str(), 1, v.data(), 100000, 3);  // 2.4 MB
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(dir.List(), std::vector<std::string>{"old.mat"});
}

// The writer replaces a file the way every writer of the program does: the
// new file keeps the old one's permissions, and a disk that fills up midway
// keeps the old file byte for byte, with its permissions, and leaves nothing.
TEST(MatFileWriter, ReplacesAFileKeepingItsModeOrKeepsItWhole) {
    std::vector<double> v = Values(3000);
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "disk full midway" : "room enough");
        ScratchDir dir("vqexport");
        const std::string path = dir.File("old.mat");
        { FILE* f = std::fopen(path.c_str(), "wb"); std::fputs("old", f); std::fclose(f); }
        ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
        CMatFileWriter w;
        bool written;
        {
            // 1000 rows x 3 columns of doubles need 24 000 bytes of data alone.
            CReplacingOutputFile::ShortDiskForTest disk(full ? 4096 : 1u << 30);
            written = w.Write(path.c_str(), 500, v.data(), 1000, 3, true);
        }
        EXPECT_EQ(written, !full) << w.Error();
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(dir.List(), std::vector<std::string>{"old.mat"});
        if (full) {
            EXPECT_EQ(ReadBytes(path), "old");
        } else {
            mat_t* mat = Mat_Open(path.c_str(), MAT_ACC_RDONLY);
            ASSERT_NE(mat, nullptr);
            matvar_t* data = Mat_VarRead(mat, "Data");
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(data->dims[0], 1000u);
            EXPECT_EQ(data->dims[1], 3u);
            EXPECT_EQ(static_cast<const double*>(data->data)[2999], v[2999]);
            Mat_VarFree(data);
            Mat_Close(mat);
        }
    }
}

// Where MAT 5 ends: a "Data" of 2 GiB or more needs MAT 7.3.
TEST(MatFileWriter, Mat5LimitIsTwoGiBPerVariable) {
    // Tag (8), flags (16), dimensions (16), packed name (8), data tag (8) + 8 per value.
    EXPECT_EQ(CMatFileWriter::Mat5MatrixBytes("Data", 3, 2), 56u + 48u);
    EXPECT_EQ(CMatFileWriter::Mat5MatrixBytes("SampleFrequency", 1, 1), 8u + 16 + 16 + 24 + 8 + 8);
    const uint64_t most = (CMatFileWriter::kMat5VariableLimit - 48) / 8;  // values that still fit
    EXPECT_FALSE(CMatFileWriter::NeedsMat73(most, 1));
    EXPECT_TRUE(CMatFileWriter::NeedsMat73(most + 1, 1));
    EXPECT_TRUE(CMatFileWriter::NeedsMat73(100000, 128 * 30));
    EXPECT_FALSE(CMatFileWriter::NeedsMat73(1000000, 128));
}

// Beyond the limit (lowered here) the file is MAT 7.3 with the same variables,
// read back through libmatio; below it, MAT 5.
TEST(MatFileWriter, BeyondTheLimitWritesMat73) {
    const int rows = 50, columns = 4;
    std::vector<double> v = Values(size_t(rows) * columns);
    const uint64_t limit = CMatFileWriter::Mat5MatrixBytes("Data", rows, columns) - 8 - 1;
    for (bool over : {true, false}) {
        ScratchDir dir("vqexport");
        const std::string path = dir.File("big.mat");
        CMatFileWriter w(over ? limit : limit + 1);
        ASSERT_TRUE(w.Write(path.c_str(), 500, v.data(), rows, columns, true)) << w.Error();
        EXPECT_EQ(w.UsedMat73(), over);
        mat_t* mat = Mat_Open(path.c_str(), MAT_ACC_RDONLY);
        ASSERT_NE(mat, nullptr);
        EXPECT_EQ(Mat_GetVersion(mat), over ? MAT_FT_MAT73 : MAT_FT_MAT5);
        std::vector<std::string> names;
        while (matvar_t* var = Mat_VarReadNextInfo(mat)) {
            names.push_back(var->name);
            Mat_VarFree(var);
        }
        // An HDF5 file lists its variables by name, whatever the order of writing.
        if (over) {
            EXPECT_EQ(names, (std::vector<std::string>{"Data", "DataCount", "LineCount", "SampleFrequency"}));
        } else {
            EXPECT_EQ(names, (std::vector<std::string>{"SampleFrequency", "DataCount", "LineCount", "Data"}));
        }
        matvar_t* data = Mat_VarRead(mat, "Data");
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->class_type, MAT_C_DOUBLE);
        ASSERT_EQ(data->rank, 2);
        EXPECT_EQ(data->dims[0], size_t(rows));
        EXPECT_EQ(data->dims[1], size_t(columns));
        const double* got = static_cast<const double*>(data->data);
        for (size_t i = 0; i < v.size(); ++i) EXPECT_EQ(Hex(got[i]), Hex(v[i])) << i;
        Mat_VarFree(data);
        matvar_t* count = Mat_VarRead(mat, "DataCount");
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(*static_cast<const double*>(count->data), double(rows));
        Mat_VarFree(count);
        Mat_Close(mat);
        EXPECT_EQ(dir.List(), std::vector<std::string>{"big.mat"});
    }
}
