/*
 * Tracks a document's path, modified flag and title. Opening stores the path only after a trial
 * open succeeds, so a failure leaves path and flag unchanged. SetTitle reaches the window only if
 * SetFrame came before it.
 */
#include "views/graph/CVQ6052Doc.h"

#include <QWidget>

#include "platform/CFile.h"

CVQ6052Doc::CVQ6052Doc(QObject* parent) : QObject(parent) {}

CVQ6052Doc::~CVQ6052Doc() = default;

bool CVQ6052Doc::OnNewDocument() {
    m_strPathName.clear();
    m_bModified = false;
    return true;
}

bool CVQ6052Doc::OnOpenDocument(const std::string& path) {
    CFile f;
    if (!f.Open(path, CFile::modeRead)) return false;
    f.Close();
    m_strPathName = path;
    m_bModified = false;
    return true;
}

void CVQ6052Doc::OnCloseDocument() { m_bModified = false; }

void CVQ6052Doc::Serialize(bool) {}

void CVQ6052Doc::SetTitle(const std::string& title) {
    m_strTitle = title;
    if (m_pFrame) m_pFrame->setWindowTitle(QString::fromStdString(title));
}
