/*
 * Builds the whole About box in its constructor; labels, button box and grid are children of the
 * dialog, which deletes them with itself.
 */
#include "app/CAboutDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "app/CToolIcons.h"

CAboutDlg::CAboutDlg(QWidget* parent) : CModalDialog(parent) {
    setWindowTitle(QStringLiteral("关于 VKT-3数据采集分析系统"));
    auto* icon = new QLabel(this);
    icon->setPixmap(CToolIcons::AppIcon().pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);
    auto* name = new QLabel(QStringLiteral("VKT-3数据采集分析系统 3.0.0 版"), this);
    QFont f = name->font();
    f.setBold(true);
    name->setFont(f);
    auto* version = new QLabel(QStringLiteral("版本:3.00.00.0"), this);
    auto* date = new QLabel(QStringLiteral("发布日期:2025年1月"), this);
    auto* buttons = new QDialogButtonBox(this);
    // AcceptRole makes a click emit accepted, which the connection below turns into accept().
    QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(16);
    // The icon spans the three text rows; the buttons take the row below across both columns.
    grid->addWidget(icon, 0, 0, 3, 1);
    grid->addWidget(name, 0, 1);
    grid->addWidget(version, 1, 1);
    grid->addWidget(date, 2, 1);
    grid->addWidget(buttons, 3, 0, 1, 2);
    // The size hint is read after the grid is filled, so the fixed size fits the contents.
    setFixedSize(sizeHint());
}
