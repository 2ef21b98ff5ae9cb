/*
 * Lets the operator pick the page range for Save as Image: three radio buttons in one QButtonGroup
 * and two spin boxes limited to 1..page count. The dialog opens on Current Page with the range set
 * to 1..page count. The spin boxes are enabled only while Pages is checked, and their handlers
 * keep the start no greater than the end. The getters return the members the handlers keep, so
 * they hold the last edited values whichever range is chosen.
 */
#include "app/commands/save_image_range_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

CSaveImageRangeDlg::CSaveImageRangeDlg(int pageCount, QWidget* parent)
    : QDialog(parent), m_nPageCount(std::max(pageCount, 1)), m_nEndPage(m_nPageCount) {
    setWindowTitle(QStringLiteral("Save as Image"));
    auto* group = new QGroupBox(QStringLiteral("Page Range"), this);
    auto* buttons = new QButtonGroup(this);
    m_buttons[RANGE_ALL] = new QRadioButton(QStringLiteral("All"), group);
    m_buttons[RANGE_CURRENT] = new QRadioButton(QStringLiteral("Current Page"), group);
    m_buttons[RANGE_PAGES] = new QRadioButton(QStringLiteral("Pages"), group);
    m_start = new QSpinBox(group);
    m_end = new QSpinBox(group);
    for (QSpinBox* edit : {m_start, m_end}) edit->setRange(1, m_nPageCount);
    // The values are set before the handlers are connected, so setting them does not run the
    // handlers.
    m_start->setValue(m_nStartPage);
    m_end->setValue(m_nEndPage);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Start Page:"), m_start);
    form->addRow(QStringLiteral("End Page:"), m_end);
    auto* groupLayout = new QVBoxLayout(group);
    for (int i : {RANGE_ALL, RANGE_CURRENT, RANGE_PAGES}) {
        // The button ids equal the Range values. OnRangeChanged reads the checked button rather
        // than the id it is passed.
        buttons->addButton(m_buttons[i], i);
        groupLayout->addWidget(m_buttons[i]);
    }
    groupLayout->addLayout(form);
    m_buttons[m_nRange]->setChecked(true);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(box);
    connect(buttons, &QButtonGroup::idClicked, this, &CSaveImageRangeDlg::OnRangeChanged);
    connect(m_start, &QSpinBox::valueChanged, this, &CSaveImageRangeDlg::OnStartChanged);
    connect(m_end, &QSpinBox::valueChanged, this, &CSaveImageRangeDlg::OnEndChanged);
    // Sets the spin boxes' enabled state for the starting range.
    OnRangeChanged();
}

void CSaveImageRangeDlg::OnRangeChanged() {
    for (int i : {RANGE_ALL, RANGE_CURRENT, RANGE_PAGES})
        if (m_buttons[i]->isChecked()) m_nRange = i;
    m_start->setEnabled(m_nRange == RANGE_PAGES);
    m_end->setEnabled(m_nRange == RANGE_PAGES);
}

// A range never runs backwards: each edit pushes the other along.
void CSaveImageRangeDlg::OnStartChanged(int value) {
    m_nStartPage = value;
    // Moving the end runs OnEndChanged in turn, which then finds the start no greater than the end
    // and stops there.
    if (m_end->value() < value) m_end->setValue(value);
}

void CSaveImageRangeDlg::OnEndChanged(int value) {
    m_nEndPage = value;
    // Moving the start back runs OnStartChanged, which finds the end already large enough.
    if (m_start->value() > value) m_start->setValue(value);
}
