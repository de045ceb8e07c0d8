/*
 * Shows the cursor's X, the old and new Y and two independent radio choices, and hands the
 * confirmed input back through public members. OnInitDialog loads the boxes from those members, so
 * the caller must set them before opening, and enables either the new Y or the radios by the
 * view's CursorNumber. The radio handlers keep operation and channel range consistent while the
 * dialog is open, and OnOK reads the final state from the controls.
 */
#include "views/graph/CDlgCursorEdit.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <string>

#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "views/core/CGraphViewState.h"

namespace {
// The shortest text that reads back as the same value: confirming the dialog
// unchanged must not round the value it shows.
QString FloatText(float v) {
    std::string text;
    // Nine significant digits identify any finite float, so the loop needs no more. 0.1f stops at
    // once with "0.1"; 16777216 fails with 6 and 7 digits (1.67772e+07, 1.677722e+07) and stops at
    // 8. NaN equals nothing and keeps the 9-digit text.
    for (int digits = 6; digits <= 9; ++digits) {
        text = StrFormat("%.*g", digits, static_cast<double>(v));
        if (static_cast<float>(CAtof(text)) == v) break;
    }
    return QString::fromStdString(text);
}
float TextFloat(const QLineEdit* edit) { return static_cast<float>(CAtof(edit->text().toStdString())); }
}  // namespace

// Keeps only the pointer; the view must still exist when OnInitDialog reads CursorNumber.
CDlgCursorEdit::CDlgCursorEdit(const CGraphViewState* view, QWidget* parent)
    : CModalDialog(parent), m_pView(view) {
    setWindowTitle(QString::fromUtf8("光标编辑"));
    setModal(true);
    m_editX = new QLineEdit(this);
    m_editOldY = new QLineEdit(this);
    m_editNewY = new QLineEdit(this);
    m_editX->setEnabled(false);
    m_editOldY->setEnabled(false);
    m_radioActive = new QRadioButton(QString::fromUtf8("当前活动通道"), this);
    m_radioAll = new QRadioButton(QString::fromUtf8("所有通道"), this);
    m_radioZero = new QRadioButton(QString::fromUtf8("双光标内的数据置零"), this);
    m_radioDelete = new QRadioButton(QString::fromUtf8("双光标内的数据删除"), this);
    // Two groups of radios, as the dialog's two radio groups.
    auto* rangeGroup = new QButtonGroup(this);
    // All four radios share one parent, so without the groups checking a range would uncheck the
    // operation.
    rangeGroup->addButton(m_radioActive);
    rangeGroup->addButton(m_radioAll);
    auto* operationGroup = new QButtonGroup(this);
    operationGroup->addButton(m_radioZero);
    operationGroup->addButton(m_radioDelete);
    m_buttonOk = new QPushButton(QString::fromUtf8("确定"), this);
    m_buttonCancel = new QPushButton(QString::fromUtf8("取消"), this);
    m_buttonOk->setDefault(true);

    auto* values = new QGridLayout;
    values->addWidget(new QLabel("X:", this), 0, 0);
    values->addWidget(m_editX, 0, 1);
    values->addWidget(new QLabel("Y:", this), 1, 0);
    values->addWidget(m_editOldY, 1, 1);
    values->addWidget(new QLabel("Y':", this), 2, 0);
    values->addWidget(m_editNewY, 2, 1);
    auto* radios = new QGridLayout;
    radios->addWidget(m_radioZero, 0, 0);
    radios->addWidget(m_radioDelete, 1, 0);
    radios->addWidget(m_radioActive, 0, 1);
    radios->addWidget(m_radioAll, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_buttonOk);
    buttons->addWidget(m_buttonCancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(values);
    main->addLayout(radios);
    main->addLayout(buttons);
    connect(m_radioZero, &QRadioButton::clicked, this, [this] { OnZeroRadio(); });
    connect(m_radioDelete, &QRadioButton::clicked, this, [this] { OnDeleteRadio(); });
    connect(m_buttonOk, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_buttonCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

void CDlgCursorEdit::OnInitDialog() {
    m_nResult = 0;
    m_editX->setText(FloatText(m_fX));
    m_editOldY->setText(FloatText(m_fOldY));
    m_editNewY->setText(FloatText(m_fNewY));
    // setChecked emits no clicked signal, so the handlers do not run here. The dialog opens on
    // zeroing the active channel, whatever m_nOperation and m_nChannelRange held.
    m_radioZero->setChecked(true);
    m_radioActive->setChecked(true);
    // Mode 1 opens the new Y alone and mode 2 the radios alone; any other value, or no view,
    // leaves the enabled states as they were.
    const int mode = m_pView ? m_pView->CursorNumber : 0;
    QRadioButton* const radios[] = {m_radioActive, m_radioAll, m_radioZero, m_radioDelete};
    if (mode == 1) {
        m_editOldY->setEnabled(false);
        m_editNewY->setEnabled(true);
        for (QRadioButton* r : radios) r->setEnabled(false);
    } else if (mode == 2) {
        m_editOldY->setEnabled(false);
        m_editNewY->setEnabled(false);
        for (QRadioButton* r : radios) r->setEnabled(true);
    }
}

// After a switch back from deletion "all channels" stays checked; the active channel merely
// becomes selectable again.
void CDlgCursorEdit::OnZeroRadio() {
    m_nOperation = 0;
    m_radioActive->setEnabled(true);
    m_radioAll->setEnabled(true);
}

// A deletion shortens the record, so it always covers all channels.
void CDlgCursorEdit::OnDeleteRadio() {
    m_nOperation = 1;
    m_radioActive->setEnabled(false);
    m_radioAll->setEnabled(true);
    m_radioAll->setChecked(true);
}

// The disabled boxes are read too, and the exact texts from FloatText give their old values back.
// Operation and range come from the radios, so with a single cursor both end as 0.
void CDlgCursorEdit::OnOK() {
    m_fX = TextFloat(m_editX);
    m_fOldY = TextFloat(m_editOldY);
    m_fNewY = TextFloat(m_editNewY);
    m_nOperation = m_radioDelete->isChecked() ? 1 : 0;
    m_nChannelRange = m_radioAll->isChecked() ? 1 : 0;
    m_nResult = IDOK;
    done(QDialog::Accepted);
}

void CDlgCursorEdit::OnCancel() {
    m_nResult = IDCANCEL;
    done(QDialog::Rejected);
}
