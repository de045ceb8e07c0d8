#pragma once
// Helpers of the export tests: scratch folders, the Python readers that read
// the written files back independently of our code, a message sink that records
// what the code under test shows, and the Qt application the window tests need.
#include <QJsonArray>
#include <QJsonObject>
#include <string>
#include <vector>

#include "platform/MessageBox.h"

namespace exporttest {

// A fresh folder, removed with everything in it when the object goes.
class CScratchDir {
public:
    CScratchDir();
    ~CScratchDir();
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    // Names of the files in the folder, hidden ones included.
    std::vector<std::string> List() const;

private:
    std::string m_path;
};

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

// Records the texts shown; answers IDOK.
class CRecordingSink : public CMessageSink {
public:
    CRecordingSink() { m_previous = SetMessageSink(this); }
    ~CRecordingSink() override { SetMessageSink(m_previous); }
    int Show(const std::string& text, const std::string&, MsgButtons, MsgIcon) override {
        texts.push_back(text);
        return IDOK;
    }
    std::vector<std::string> texts;

private:
    CMessageSink* m_previous;
};

// Limits the size of files this process writes (the way a full disk stops a
// write) for the object's lifetime; writes beyond fail with EFBIG.
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(unsigned long long bytes);
    ~CFileSizeLimit();

private:
    unsigned long long m_oldCur, m_oldMax;
};

// The process's QApplication (created on first use, offscreen).
void EnsureApplication();

std::string ReadFileBytes(const std::string& path);
bool Exists(const std::string& path);

}  // namespace exporttest
