#pragma once
// Helpers of the export tests: the Python readers that read the written files
// back independently of our code, and a limit on the size of written files.
// The scratch folders, the message sink and the application come from
// tests/support.
#include <QJsonArray>
#include <QJsonObject>
#include <string>
#include <vector>

#include "support/FileBytes.h"
#include "support/RecordingSink.h"
#include "support/ScratchDir.h"
#include "support/TestApplication.h"

namespace exporttest {

using testsupport::ReadBytes;

// Runs tests/export/<script> with /usr/bin/python3; its standard output parsed
// as a JSON object. Fails the current test (and returns an empty object) when
// the script fails.
QJsonObject RunReader(const std::string& script, const std::vector<std::string>& args);

// The workbook as read_xls.py prints it; `rows` ("0-2,65535") limits the rows
// whose cells are printed (all when empty).
QJsonObject ReadWorkbook(const std::string& path, const std::string& rows = std::string());
// The workbooks as LibreOffice reads them (lo_read.py, one conversion run for
// all), each in the form of ReadWorkbook() under its path.
bool HaveLibreOffice();
QJsonObject ReadWorkbooksWithLibreOffice(const std::vector<std::string>& paths,
                                         const std::string& rows = std::string());
// A sheet's cell as (kind, text): kind "n" with the value's float.hex text, "t", "e".
std::pair<std::string, std::string> Cell(const QJsonObject& sheet, int row, int col);
double CellNumber(const QJsonObject& sheet, int row, int col);

double ParseHexDouble(const QString& s);

// Limits the size of files this process writes (the way a full disk stops a
// write) for the object's lifetime; writes beyond fail with EFBIG.
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(unsigned long long bytes);
    ~CFileSizeLimit();

private:
    unsigned long long m_oldCur, m_oldMax;
};

bool Exists(const std::string& path);

}  // namespace exporttest
