#include "views/graph/CQtExportUi.h"

#include <dlfcn.h>

#include <QApplication>
#include <QCursor>

#include "export_excel/VQExportExcel.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"

void CQtExportUi::BeginWaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

void CQtExportUi::EndWaitCursor() { QApplication::restoreOverrideCursor(); }

int CQtExportUi::ExportExcel(int channelsPerModule, const std::string& timeTitle, int withTime,
                             const double* times, int decimals, int withHeader, const short* channelIds,
                             const double* data, int rows, int columns, const std::string& path) {
    return VQExportExcelEx(channelsPerModule, timeTitle.c_str(), withTime, times, decimals, withHeader,
                           channelIds, data, rows, columns, path.c_str(), QCoreApplication::instance());
}

int CQtExportUi::BindMatExport(PFN_CreateMatFileEx* fn, std::string* loadError) {
    const std::string dir = m_strLibraryDir.empty() ? GetProgramDir() : m_strLibraryDir;
    // By its full path: a library of that name elsewhere on the search path
    // is never the one loaded.
    const std::string path = JoinPath(dir, VQ_MAT32_FILE_NAME);
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // The loader's own text is English; the user reads what it means.
        *loadError = std::string(FileExists(path) ? "不能加载模块 " : "找不到指定的模块 ") + path;
        return 0;
    }
    void* symbol = ::dlsym(library, "CreateMatFileEx");
    if (!symbol) return -1;  // stays loaded, as every bound library does
    *fn = reinterpret_cast<PFN_CreateMatFileEx>(symbol);
    return 1;
}
