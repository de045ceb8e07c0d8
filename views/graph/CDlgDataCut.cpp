/*
 * Asks for the start and length of a section and hands back a start sample that passed the core's
 * check. OnInitDialog fills both edits from the core's proposal; OnOK reads them back, checks the
 * section against the record and closes. ModalResult answers from m_nResult, so each way out sets
 * it before closing.
 */
#include "views/graph/CDlgDataCut.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <mutex>

#include "model/RunState.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "views/core/CDataCutCore.h"
#include "views/core/CGraphViewHost.h"
#include "views/core/CGraphViewState.h"

CDlgDataCut::CDlgDataCut(const CGraphViewState* view, QWidget* parent) : CModalDialog(parent), m_pView(view) {
    setWindowTitle(QString::fromUtf8("数据截取"));
    setModal(true);
    m_editBlocks = new QLineEdit(this);
    m_editStartMs = new QLineEdit(this);
    m_buttonOk = new QPushButton(QString::fromUtf8("确定"), this);
    m_buttonCancel = new QPushButton(QString::fromUtf8("取消"), this);
    m_buttonOk->setDefault(true);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QString::fromUtf8("起点："), this), 0, 0);
    grid->addWidget(m_editStartMs, 0, 1);
    grid->addWidget(new QLabel("ms", this), 0, 2);
    grid->addWidget(new QLabel(QString::fromUtf8("块数："), this), 1, 0);
    grid->addWidget(m_editBlocks, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_buttonOk);
    buttons->addWidget(m_buttonCancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(buttons);
    connect(m_buttonOk, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_buttonCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

void CDlgDataCut::OnInitDialog() {
    m_nResult = 0;
    if (m_pView) {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        const CDataCutCore::Section s =
            CDataCutCore::ProposeSection(*m_pView, GetGraphViewHost().GetMsPerSample());
        m_nCutStartSample = s.startSample;
        m_nCutBlocks = s.blocks;
        m_fCutStartMs = s.startMs;
    }
    m_editBlocks->setText(QString::fromStdString(StrFormat("%d", m_nCutBlocks)));
    // The shortest text that reads back as the same start (a long record's
    // start must not be rounded to another sample).
    std::string text;
    // 17 digits bring back every finite double, so the loop ends on an exact text at the latest
    // there. For 1234567.5, 6 digits give 1.23457e+06 and 7 give 1234568, both another number; 8
    // give 1234567.5 and stop it.
    for (int digits = 6; digits <= 17; ++digits) {
        text = StrFormat("%.*g", digits, m_fCutStartMs);
        if (CAtof(text) == m_fCutStartMs) break;
    }
    m_editStartMs->setText(QString::fromStdString(text));
}

void CDlgDataCut::OnOK() {
    int blocks = 0;
    double ms = 0.0;
    if (!CDataCutCore::ParseBlocks(m_editBlocks->text().toStdString(), &blocks)) return;
    if (!CDataCutCore::ParseStartMs(m_editStartMs->text().toStdString(), &ms)) return;
    // Stored ahead of the section check: after a refusal these two hold the typed values while
    // m_nCutStartSample keeps its former one. The three belong together once the result is IDOK.
    m_nCutBlocks = blocks;
    m_fCutStartMs = ms;
    CGraphViewHost& host = GetGraphViewHost();
    int start = 0;
    if (!CDataCutCore::CheckSection(ms, blocks, host.GetMsPerSample(), host.GetTotalDataCount(), &start))
        return;
    m_nCutStartSample = start;
    m_nResult = IDOK;
    accept();
}

void CDlgDataCut::OnCancel() {
    m_nResult = IDCANCEL;
    // Named with its class because this dialog's own reject() calls OnCancel; a plain reject()
    // would recurse without end.
    QDialog::reject();
}
