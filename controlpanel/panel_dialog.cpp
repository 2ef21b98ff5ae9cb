/*
 * Provides the panel dialogs' shared base: a grid that rows are appended to in order, a map from
 * dialog id to widget, a slider-to-display map so each slider shows its value, and fills that
 * raise m_loading so handlers can tell them from operator moves. Error messages go to a
 * replaceable hook, or to a critical message box when none is set.
 */
#include "controlpanel/panel_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "controlpanel/panel_look.h"

namespace {
// A function-local static, so the hook exists on first use; while it is empty, messages go to a
// message box.
std::function<void(const QString&)>& Hook() {
    static std::function<void(const QString&)> hook;
    return hook;
}
}  // namespace

void PanelMessage(QWidget* parent, const QString& text) {
    if (Hook())
        Hook()(text);
    else
        QMessageBox::critical(parent, QStringLiteral("Mavrik"), text);
}

void SetPanelMessageHook(std::function<void(const QString&)> hook) {
    Hook() = std::move(hook);
}

bool PanelIsKorean() {
    return QLocale::system().language() == QLocale::Korean;
}

CPanelDialog::CPanelDialog(QWidget* parent) : QDialog(parent) {
    auto* top = new QVBoxLayout(this);
    m_grid = new QGridLayout;
    top->addLayout(m_grid);
}

// Unknown ids give nullptr; callers cast with qobject_cast, which passes nullptr through.
QWidget* CPanelDialog::Control(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

void CPanelDialog::SetItemNumber(int id, int value) {
    // Does nothing unless the id names a label.
    if (auto* l = qobject_cast<QLabel*>(Control(id))) l->setText(QString::asprintf("%d", value));
}

QComboBox* CPanelDialog::Combo(int id, const QString& label, const QStringList& items) {
    auto* combo = new QComboBox;
    combo->addItems(items);
    const int row = NextRow();
    m_grid->addWidget(new QLabel(label), row, 0);
    m_grid->addWidget(combo, row, 1, 1, 2);
    m_controls[id] = combo;
    return combo;
}

QSlider* CPanelDialog::Slider(int id, int displayId, const QString& label, int min, int max) {
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(min, max);
    slider->setMinimumWidth(180);
    auto* display = new QLabel;
    display->setMinimumWidth(40);
    const int row = NextRow();
    m_grid->addWidget(new QLabel(label), row, 0);
    m_grid->addWidget(slider, row, 1);
    m_grid->addWidget(display, row, 2);
    m_controls[id] = slider;
    m_controls[displayId] = display;
    m_displays[id] = displayId;
    // Keeps the number in step with every value change, fills and drags alike.
    connect(slider, &QSlider::valueChanged, this, [this, id](int v) {
        auto it = m_displays.find(id);
        if (it != m_displays.end()) SetItemNumber(it->second, v);
    });
    return slider;
}

void CPanelDialog::UsePanelLook() {
    m_panelLook = true;
    ApplyPanelLook(this);
}

QPushButton* CPanelDialog::Button(int id, const QString& text) {
    // Only buttons made after UsePanelLook are panel buttons; earlier ones stay plain.
    QPushButton* b = m_panelLook ? new CPanelButton(text) : new QPushButton(text);
    m_controls[id] = b;
    return b;
}

void CPanelDialog::SetSlider(int id, int value) {
    auto* s = qobject_cast<QSlider*>(Control(id));
    if (!s) return;
    // The previous m_loading is restored rather than cleared, so a call inside a larger fill
    // leaves that fill still marked as loading.
    const bool was = m_loading;
    m_loading = true;
    s->setValue(value);
    if (auto it = m_displays.find(id); it != m_displays.end())
        SetItemNumber(it->second, s->value());
    m_loading = was;
}

void CPanelDialog::SetCombo(int id, int item) {
    auto* c = qobject_cast<QComboBox*>(Control(id));
    if (!c) return;
    const bool was = m_loading;
    m_loading = true;
    c->setCurrentIndex(item);
    m_loading = was;
}
