/*
 * Lets the user pick one of the view's channels and type coefficients for a linear or a quadratic
 * correction; it collects them and applies nothing itself. The constructor takes the mode from the
 * view and presets the coefficients, and OnInitDialog fills the channel list and the boxes. The
 * handlers write m_nChannel and m_nMode as soon as a control is used, while m_fA, m_fB and m_fC
 * wait until OnOK accepts the input, so the members count only after IDOK.
 */
#include "views/graph/CDlgDataCorrect.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "model/ChannelModel.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "views/core/CGraphDataEditCore.h"
#include "views/core/CGraphViewState.h"

namespace {
QString FloatText(float v) {
    std::string text;
    // Stops at the first text that reads back as v: the float nearest 1/3 fails as 0.333333 and
    // 0.3333333 and is shown as 0.33333334.
    for (int digits = 6; digits <= 9; ++digits) {
        text = StrFormat("%.*g", digits, static_cast<double>(v));
        if (static_cast<float>(CAtof(text)) == v) break;
    }
    return QString::fromStdString(text);
}
float TextFloat(const QLineEdit* edit) { return static_cast<float>(CAtof(edit->text().toStdString())); }
}  // namespace

CDlgDataCorrect::CDlgDataCorrect(const CGraphViewState* view, QWidget* parent)
    : CModalDialog(parent), m_pView(view) {
    m_nMode = view ? view->CalibrationType : 1;
    // Both presets leave a value unchanged. For X = 5, linear gives 1*5 + 0 = 5 and quadratic 0*25
    // + 1*5 + 0 = 5. Any CalibrationType other than 1 selects the quadratic form.
    if (m_nMode == 1) {
        m_fB = 0.0f;
        m_fA = 1.0f;
    } else {
        m_fB = 1.0f;
        m_fA = 0.0f;
    }
    m_fC = 0.0f;

    setWindowTitle(QString::fromUtf8("数据修正"));
    setModal(true);
    m_comboChannel = new QComboBox(this);
    m_editA = new QLineEdit(this);
    m_editB = new QLineEdit(this);
    m_editC = new QLineEdit(this);
    m_textCurrent = new QLabel(this);
    m_radioLinear = new QRadioButton(QString::fromUtf8("Y = aX + b (X指当前值)"), this);
    m_radioQuadratic = new QRadioButton(QString::fromUtf8("Y = aX^2 + bX+C (X指当前值)"), this);
    auto* group = new QButtonGroup(this);
    group->addButton(m_radioLinear);
    group->addButton(m_radioQuadratic);
    m_buttonOk = new QPushButton(QString::fromUtf8("确定"), this);
    m_buttonCancel = new QPushButton(QString::fromUtf8("取消"), this);
    m_buttonOk->setDefault(true);

    auto* currentLabel = new QLabel(QString::fromUtf8("当前累计修正："), this);
    auto* rawNote = new QLabel(QString::fromUtf8("(X指原始值)"), this);
    auto* labelC = new QLabel("c", this);
    auto* grid = new QGridLayout;
    grid->addWidget(m_comboChannel, 0, 0, 1, 2);
    grid->addWidget(m_radioLinear, 1, 0, 1, 2);
    grid->addWidget(m_radioQuadratic, 2, 0, 1, 2);
    grid->addWidget(new QLabel("a", this), 3, 0);
    grid->addWidget(m_editA, 3, 1);
    grid->addWidget(new QLabel("b", this), 4, 0);
    grid->addWidget(m_editB, 4, 1);
    grid->addWidget(labelC, 5, 0);
    grid->addWidget(m_editC, 5, 1);
    grid->addWidget(currentLabel, 6, 0);
    grid->addWidget(m_textCurrent, 6, 1);
    grid->addWidget(rawNote, 7, 1);
    // Hidden as in the dialog's resource: the quadratic mode is reached only
    // from a view whose CalibrationType asks for it.
    for (QWidget* w : {static_cast<QWidget*>(m_radioQuadratic), static_cast<QWidget*>(m_editC),
                       static_cast<QWidget*>(labelC), static_cast<QWidget*>(m_textCurrent),
                       static_cast<QWidget*>(currentLabel), static_cast<QWidget*>(rawNote)})
        w->setVisible(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_buttonOk);
    buttons->addWidget(m_buttonCancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(buttons);
    // activated reports only the user's choices, so filling the list in OnInitDialog does not call
    // OnSelChangeChannel.
    connect(m_comboChannel, &QComboBox::activated, this, [this](int) { OnSelChangeChannel(); });
    connect(m_radioLinear, &QRadioButton::clicked, this, [this] { OnLinear(); });
    connect(m_radioQuadratic, &QRadioButton::clicked, this, [this] { OnQuadratic(); });
    connect(m_buttonOk, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_buttonCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

void CDlgDataCorrect::ShowCoefficients() {
    m_editA->setText(FloatText(m_fA));
    m_editB->setText(FloatText(m_fB));
    m_editC->setText(FloatText(m_fC));
}

void CDlgDataCorrect::OnInitDialog() {
    m_nResult = 0;
    m_comboChannel->clear();
    m_nChannel = -1;
    if (m_pView) {
        const int lines = std::min(m_pView->LineCount, static_cast<int>(CGraphViewState::kMaxLines));
        for (int i = 0; i < lines; ++i) {
            const int channel = m_pView->LineData[i];
            // Entries without a valid channel are skipped, so a list position is not a line
            // number. With LineData -1, 3, 7 the list holds channels 3 and 7, and m_nChannel
            // becomes 3, matching index 0 selected below.
            if (channel < 0 || channel >= kMaxChannels) continue;
            m_comboChannel->addItem(QString::fromStdString(GetChannelLabel(channel)));
            if (m_nChannel < 0) m_nChannel = channel;
        }
    }
    // With no view or no valid line the list stays empty and m_nChannel stays -1.
    if (m_comboChannel->count() > 0) m_comboChannel->setCurrentIndex(0);
    m_editC->setEnabled(m_nMode != 1);
    m_textCurrent->setText(QString::fromStdString(
        m_nMode == 1 ? CGraphDataEditCore::LinearCorrectionText(m_nChannel)
                     : CGraphDataEditCore::QuadraticCorrectionText(m_nChannel)));
    (m_nMode == 1 ? m_radioLinear : m_radioQuadratic)->setChecked(true);
    ShowCoefficients();
}

void CDlgDataCorrect::OnSelChangeChannel() {
    // The label is parsed back to its channel number, because skipped lines keep the list index
    // from serving as a line index. The typed coefficients stay in their boxes.
    m_nChannel = ParseChannelLabel(m_comboChannel->currentText().toStdString());
    m_textCurrent->setText(QString::fromStdString(CGraphDataEditCore::LinearCorrectionText(m_nChannel)));
}

void CDlgDataCorrect::OnLinear() {
    m_nMode = 1;
    m_radioLinear->setChecked(true);
    m_textCurrent->setText(QString::fromStdString(CGraphDataEditCore::LinearCorrectionText(m_nChannel)));
    m_editC->setEnabled(false);
    // The boxes go back to neutral values because b changes meaning between the forms: a = 2 and b
    // = 3 mean 2X + 3 here but 2X^2 + 3X in the quadratic one.
    m_editB->setText("0");
    m_editA->setText("1");
}

void CDlgDataCorrect::OnQuadratic() {
    m_nMode = 0;
    m_radioQuadratic->setChecked(true);
    m_textCurrent->setText(
        QString::fromStdString(CGraphDataEditCore::QuadraticCorrectionText(m_nChannel)));
    m_editB->setText("1");
    m_editA->setText("0");
    m_editC->setText("0");
    m_editC->setEnabled(true);
}

void CDlgDataCorrect::OnOK() {
    // Read into locals first, so a refused entry leaves the coefficient members unchanged.
    const float a = TextFloat(m_editA), b = TextFloat(m_editB), c = TextFloat(m_editC);
    if (m_nMode == 1) {
        // Result 1 blames a and 2 blames b; either return leaves m_nResult at 0 and the dialog
        // open for another try.
        const int check = CGraphDataEditCore::CheckLinearCoefficients(a, b);
        if (check == 1) {
            VQMessageBox("系数 a 超出系统允许的范围，请重新设置", MsgButtons::Ok, MsgIcon::Warning);
            return;
        }
        if (check == 2) {
            VQMessageBox("系数 b 超出系统允许的范围，请重新设置", MsgButtons::Ok, MsgIcon::Warning);
            return;
        }
    }
    m_fA = a;
    m_fB = b;
    m_fC = c;
    // Must be set for the caller to see IDOK: ModalResult looks at m_nResult and ignores the code
    // passed to done.
    m_nResult = IDOK;
    done(QDialog::Accepted);
}

void CDlgDataCorrect::OnCancel() {
    m_nResult = IDCANCEL;
    done(QDialog::Rejected);
}
