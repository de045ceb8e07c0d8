/*
 * Runs Python scripts through the shell and turns the JSON they print into cells and numbers that
 * tests can compare. Both workbook readers go through RunReader, and Cell and CellNumber then pick
 * values out of a sheet object. A failed run or a missing row is recorded against the current test
 * while the caller still gets an empty result, so the test goes on.
 */
#include "ExportTestSupport.h"

#include <QJsonDocument>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>

namespace exporttest {

namespace {

// Single quotes stop the shell from expanding anything, but can't hold a single quote, so each one
// closes the string, adds an escaped quote and reopens it: a'b becomes 'a'\''b'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') q += "'\\''";
        else q += c;
    }
    return q + "'";
}

}  // namespace

QJsonObject RunReader(const std::string& script, const std::vector<std::string>& args) {
    ScratchDir tmp("vqexport");
    std::string errFile = tmp.File("stderr.txt");
    std::string cmd = "/usr/bin/python3 " + Quote(std::string(VQ_EXPORT_TEST_DIR) + "/" + script);
    for (const std::string& a : args) cmd += " " + Quote(a);
    // Kept apart from standard output, which must hold nothing but JSON, and quoted in the failure
    // message below.
    cmd += " 2>" + Quote(errFile);
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) {
        ADD_FAILURE() << "cannot run " << cmd;
        return {};
    }
    std::string out;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = ::pclose(p);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << script << " failed:\n" << ReadBytes(errFile);
        return {};
    }
    QJsonParseError perr;
    QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(out), &perr);
    if (!doc.isObject()) {
        ADD_FAILURE() << script << " printed no JSON object: " << perr.errorString().toStdString();
        return {};
    }
    return doc.object();
}

QJsonObject ReadWorkbook(const std::string& path, const std::string& rows) {
    if (rows.empty()) return RunReader("read_xls.py", {path});
    return RunReader("read_xls.py", {path, rows});
}

bool HaveLibreOffice() {
    return std::system("command -v soffice >/dev/null 2>&1") == 0;
}

QJsonObject ReadWorkbooksWithLibreOffice(const std::vector<std::string>& paths, const std::string& rows) {
    // The row list comes first because the number of paths varies; "all" keeps that place filled
    // when no rows are given.
    std::vector<std::string> args{rows.empty() ? std::string("all") : rows};
    args.insert(args.end(), paths.begin(), paths.end());
    return RunReader("lo_read.py", args)["books"].toObject();
}

std::pair<std::string, std::string> Cell(const QJsonObject& sheet, int row, int col) {
    QJsonObject rows = sheet["cells"].toObject();
    QString key = QString::number(row);
    if (!rows.contains(key)) {
        // A row the reader was not asked to print must not pass for an empty one.
        if (row < sheet["nrows"].toInt()) ADD_FAILURE() << "row " << row << " was not read back";
        return {"e", ""};
    }
    QJsonArray r = rows[key].toArray();
    // A row may list fewer cells than the sheet is wide: with 3 cells, column 3 reads as empty.
    if (col >= r.size()) return {"e", ""};
    QJsonArray c = r[col].toArray();
    return {c[0].toString().toStdString(), c[1].toString().toStdString()};
}

double ParseHexDouble(const QString& s) { return std::strtod(s.toStdString().c_str(), nullptr); }

double CellNumber(const QJsonObject& sheet, int row, int col) {
    auto c = Cell(sheet, row, col);
    EXPECT_EQ(c.first, "n") << "row " << row << " col " << col << " holds " << c.second;
    return std::strtod(c.second.c_str(), nullptr);
}

CFileSizeLimit::CFileSizeLimit(unsigned long long bytes) {
    struct rlimit rl;
    ::getrlimit(RLIMIT_FSIZE, &rl);
    m_oldCur = rl.rlim_cur;
    m_oldMax = rl.rlim_max;
    std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of killing the process
    // Only the soft limit drops; rlim_max stays as read, so the destructor can raise the soft
    // limit again without privileges.
    rl.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &rl);
}

CFileSizeLimit::~CFileSizeLimit() {
    struct rlimit rl;
    rl.rlim_cur = m_oldCur;
    rl.rlim_max = m_oldMax;
    ::setrlimit(RLIMIT_FSIZE, &rl);
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

}  // namespace exporttest
