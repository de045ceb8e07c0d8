/*
 * Edits eight fonts through one set of face, style, size and effect controls. The constructor
 * copies the view's fonts into m_fonts, and m_pEdited points at the entry the controls stand for.
 * Choosing a target moves that pointer and loads the entry into the texts, then into the controls.
 * A change in a control builds a new LOGFONT and stores it in the entry at once. m_bFilling marks
 * the times when code, not the user, changes the boxes.
 */
#include "pages/CPropPageFont.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "views/core/CGraphViewState.h"
#include "views/core/GraphPropertyRules.h"
#include "widgets/draw/CGraphDC.h"

namespace {
std::string Text(const QComboBox* box) { return box->currentText().toStdString(); }
// Index -1 clears the edit text, so the text is set after the index. A size of 13, which is not in
// the list, still shows as 13 with no entry selected.
void SetText(QComboBox* box, const std::string& text) {
    const QString t = QString::fromStdString(text);
    const int i = box->findText(t);
    box->setCurrentIndex(i);
    box->setEditText(t);
}
}  // namespace

CPropPageFont::CPropPageFont(const CGraphViewState* view, QWidget* parent, int pixelsPerInch)
    : QWidget(parent) {
    // Zero or less asks for the primary screen's resolution, rounded to the nearest whole number:
    // 95.6 becomes 96. Without a screen 96 is used.
    if (pixelsPerInch <= 0) {
        const QScreen* s = QGuiApplication::primaryScreen();
        pixelsPerInch = s ? static_cast<int>(s->logicalDotsPerInchY() + 0.5) : 96;
    }
    m_nPixelsPerInch = pixelsPerInch > 0 ? pixelsPerInch : 96;
    if (view)
        for (int i = 0; i < 8; ++i) m_fonts[i] = *view->Font(i);
    m_pEdited = &m_fonts[0];
    LoadTexts(*m_pEdited);

    m_listFace = new QComboBox;
    m_listStyle = new QComboBox;
    m_listSize = new QComboBox;
    for (QComboBox* box : {m_listFace, m_listStyle, m_listSize}) {
        // lineEdit() is null until the box is editable, and the code below needs it. NoInsert
        // keeps typed text out of the list.
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
    }
    m_listSize->lineEdit()->setMaxLength(32);
    m_checkStrikeOut = new QCheckBox(QStringLiteral("删除线"));
    m_checkUnderline = new QCheckBox(QStringLiteral("下划线"));
    m_sample = new QLabel(QStringLiteral("AaBbYyZz 123 示例"));
    m_sample->setFixedSize(220, 60);
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setFrameShape(QFrame::Box);

    const char* names[8] = {"X轴坐标", "Y轴坐标", "X轴单位", "Y轴单位",
                            "光标读数", "统计信息", "光标标注", "文本注释"};
    m_group = new QButtonGroup(this);
    auto* targets = new QGroupBox;
    auto* targetLayout = new QGridLayout(targets);
    for (int i = 0; i < 8; ++i) {
        m_radio[i] = new QRadioButton(QString::fromUtf8(names[i]));
        // The button's id is the index into m_fonts, so the names must keep the order of the
        // view's fonts.
        m_group->addButton(m_radio[i], i);
        targetLayout->addWidget(m_radio[i], i % 4, i / 4);
    }
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("字体")), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("字形")), 0, 1);
    lists->addWidget(new QLabel(QStringLiteral("大小")), 0, 2);
    lists->addWidget(m_listFace, 1, 0);
    lists->addWidget(m_listStyle, 1, 1);
    lists->addWidget(m_listSize, 1, 2);
    lists->setColumnStretch(0, 1);
    auto* effects = new QHBoxLayout;
    effects->addWidget(m_checkStrikeOut);
    effects->addWidget(m_checkUnderline);
    effects->addStretch();
    effects->addWidget(m_sample);
    auto* all = new QVBoxLayout(this);
    all->addLayout(lists);
    all->addLayout(effects);
    all->addWidget(targets);
    all->addStretch();

    for (QComboBox* box : {m_listFace, m_listStyle, m_listSize}) {
        // A pick from the list arrives as an index change; typed text is taken when editing ends.
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_bFilling) OnFontChange();
        });
        connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this] {
            if (!m_bFilling) OnFontChange();
        });
    }
    // clicked comes from the user and not from setChecked, so no m_bFilling test is needed.
    connect(m_checkStrikeOut, &QCheckBox::clicked, this, [this] { OnFontChange(); });
    connect(m_checkUnderline, &QCheckBox::clicked, this, [this] { OnFontChange(); });
    connect(m_group, &QButtonGroup::idClicked, this, [this] { OnFontTarget(); });
}

void CPropPageFont::LoadTexts(const LOGFONT& font) {
    m_bStrikeOut = font.lfStrikeOut != 0;
    m_bUnderline = font.lfUnderline != 0;
    m_strFace = font.lfFaceName;
    m_strSize = GraphPropertyRules::FontSizeText(font, m_nPixelsPerInch);
    m_strStyle = GraphPropertyRules::FontStyleText(font);
}

void CPropPageFont::ShowTexts() {
    // Without the flag, setting the face would call OnFontChange while size and style still show
    // the previous font, and that mix would be stored in the entry m_pEdited now points at.
    m_bFilling = true;
    m_checkStrikeOut->setChecked(m_bStrikeOut != 0);
    m_checkUnderline->setChecked(m_bUnderline != 0);
    SetText(m_listFace, m_strFace);
    SetText(m_listSize, m_strSize);
    SetText(m_listStyle, m_strStyle);
    m_bFilling = false;
}

void CPropPageFont::OnInitDialog() {
    // Clearing and filling a box moves its current index too, which would call OnFontChange with
    // half-filled lists.
    m_bFilling = true;
    m_listFace->clear();
    QStringList faces;
    for (const QString& family : QFontDatabase::families()) {
        const QString name = family.trimmed();
        if (!name.isEmpty() && !faces.contains(name)) faces << name;
    }
    m_listFace->addItems(faces);
    m_listSize->clear();
    for (const char* s : {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26",
                          "28", "36", "48"})
        m_listSize->addItem(QString::fromLatin1(s));
    m_listStyle->clear();
    for (const char* s : {"Regular", "Bold", "Italic", "Bold Italic"})
        m_listStyle->addItem(QString::fromLatin1(s));
    m_bFilling = false;
    m_radio[0]->setChecked(true);
    // Checking the button by code raises no idClicked, so OnFontTarget does not run and the texts
    // and the sample are set here.
    ShowTexts();
    m_fontSample = MakeGdiFont(*m_pEdited);
    m_sample->setFont(m_fontSample);
}

void CPropPageFont::OnFontChange() {
    if (!m_pEdited) return;
    m_bStrikeOut = m_checkStrikeOut->isChecked();
    m_bUnderline = m_checkUnderline->isChecked();
    m_strFace = Text(m_listFace);
    // substr counts UTF-8 bytes, while the edit's own limit counts characters; for digits the two
    // agree.
    m_strSize = Text(m_listSize).substr(0, 32);
    m_strStyle = Text(m_listStyle);
    // The fields the page does not set come from the font being edited.
    const LOGFONT lf = GraphPropertyRules::MakeChosenFont(*m_pEdited, m_bStrikeOut, m_bUnderline,
                                                          m_strFace, m_strSize, m_strStyle,
                                                          m_nPixelsPerInch);
    m_fontSample = MakeGdiFont(lf);
    m_sample->setFont(m_fontSample);
    *m_pEdited = lf;
    m_bModified = true;
}

void CPropPageFont::OnFontTarget() {
    const int target = m_group->checkedId();
    // checkedId gives -1 when no button is checked.
    if (target < 0 || target >= 8) return;
    // The old target needs no saving, because OnFontChange has stored its changes as they came.
    // The pointer moves before the texts are loaded, since they are read through it.
    m_pEdited = &m_fonts[target];
    LoadTexts(*m_pEdited);
    ShowTexts();
    m_fontSample = MakeGdiFont(*m_pEdited);
    m_sample->setFont(m_fontSample);
}
