#pragma once
// The program's CExportUi: the override wait cursor, the linked workbook
// library and the MAT library loaded by its full path from the program
// folder (and never unloaded).
//
// Owns nothing. User-interface thread only.
#include <string>

#include "views/graph/CExportUi.h"

class CQtExportUi : public CExportUi {
public:
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    int ExportExcel(int channelsPerModule, const std::string& timeTitle, int withTime, const double* times,
                    int decimals, int withHeader, const short* channelIds, const double* data, int rows,
                    int columns, const std::string& path) override;
    int BindMatExport(PFN_CreateMatFileEx* fn, std::string* loadError) override;

    // The folder the MAT library is loaded from (empty: the program folder).
    std::string m_strLibraryDir;
};
