// The libraries of the program folder as the program meets them at run time:
// loaded from the folder by their full paths, they share the program's
// platform layer, so what a library reports reaches the sink the program
// installed. This test program links the platform and the core as the program
// does, and not the libraries themselves.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ExportTestSupport.h"
#include "export_excel/VQExportExcel.h"
#include "export_mat/VQMat32.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"

using namespace exporttest;

namespace {

typedef int (*PFN_VQExportExcelEx)(int, const char*, int, const double*, int, int, const short*,
                                   const double*, int, int, const char*, QCoreApplication*);

std::string ProgramFolderFile(const std::string& name) { return std::string(VQ_BIN_DIR) + "/" + name; }

// The library, loaded as the program loads the MAT library (by its full path,
// its symbols kept to itself); it stays loaded, as in the program.
void* LoadFromProgramFolder(const std::string& name) {
    const std::string path = ProgramFolderFile(name);
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(library, nullptr) << path << ": " << ::dlerror();
    return library;
}

// The path with links resolved; empty when there is no such file.
std::string Resolved(const std::string& path) {
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::canonical(path, error);
    return error ? std::string() : resolved.string();
}

// The file that holds the code at `address`.
std::string ObjectFileOf(const void* address) {
    Dl_info info{};
    if (!::dladdr(address, &info) || !info.dli_fname) return std::string();
    return Resolved(info.dli_fname);
}

// The linker name of the function at `address`.
std::string SymbolNameOf(const void* address) {
    Dl_info info{};
    if (!::dladdr(address, &info) || !info.dli_sname) return std::string();
    return info.dli_sname;
}

}  // namespace

// A workbook in a folder that is not there: the library says so, and the
// text arrives in the sink this program installed (no stderr, no second sink).
TEST(ProgramFolder, WorkbookLibraryReportsThroughTheProgramSink) {
    void* library = LoadFromProgramFolder("libVQExportExcel.so");
    ASSERT_NE(library, nullptr);
    auto exportExcel = reinterpret_cast<PFN_VQExportExcelEx>(::dlsym(library, "VQExportExcelEx"));
    ASSERT_NE(exportExcel, nullptr);

    ScratchDir dir("vqexport");
    const std::string path = dir.File("missing/book.xls");
    const double times[2] = {0.0, 0.5};
    const double data[2] = {1.25, 2.5};
    const short ids[1] = {0};
    InstalledSink sink;
    // Without an application the library shows no window: only the message.
    EXPECT_EQ(exportExcel(8, "时间(s)", 1, times, 0, 1, ids, data, 2, 1, path.c_str(), nullptr),
              VQ_EXCEL_FAILED);
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "无法建立Excel文件 " + path + "：文件夹不存在");
    EXPECT_FALSE(Exists(path));
}

// Every platform service a library could call resolves, from inside each
// library, to the one copy this program calls: the platform library of the
// program folder. A library that carried a copy of its own would find that first.
TEST(ProgramFolder, LibrariesShareTheProgramsPlatform) {
    const std::string platformFile = Resolved(ProgramFolderFile("libVQPlatform.so"));
    ASSERT_FALSE(platformFile.empty()) << "no libVQPlatform.so in " << VQ_BIN_DIR;
    const std::vector<std::pair<const char*, const void*>> services = {
        {"SetMessageSink", reinterpret_cast<const void*>(&SetMessageSink)},
        {"VQMessageBox", reinterpret_cast<const void*>(&VQMessageBox)},
        {"SetDefaultMessageCaption", reinterpret_cast<const void*>(&SetDefaultMessageCaption)},
        {"GetProgramDir", reinterpret_cast<const void*>(&GetProgramDir)},
        {"GetDirName", reinterpret_cast<const void*>(&GetDirName)},
        {"GetFileName", reinterpret_cast<const void*>(&GetFileName)},
        {"WriteFileReplacing", reinterpret_cast<const void*>(&WriteFileReplacing)},
        {"Utf8ToGbk", reinterpret_cast<const void*>(&Utf8ToGbk)},
        {"SetClock", reinterpret_cast<const void*>(&SetClock)},
    };
    std::vector<std::string> libraries = {"libVQExportExcel.so"};
    if (std::filesystem::exists(ProgramFolderFile(VQ_MAT32_FILE_NAME)))
        libraries.push_back(VQ_MAT32_FILE_NAME);

    for (const auto& [name, programCopy] : services) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ObjectFileOf(programCopy), platformFile);
        const std::string symbol = SymbolNameOf(programCopy);
        ASSERT_FALSE(symbol.empty());
        for (const std::string& file : libraries) {
            SCOPED_TRACE(file);
            void* library = LoadFromProgramFolder(file);
            ASSERT_NE(library, nullptr);
            EXPECT_EQ(::dlsym(library, symbol.c_str()), programCopy);
        }
    }
}
