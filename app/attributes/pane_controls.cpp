/*
 * Helpers that create each pane control as a child of the pane at pixel edges and name it by its
 * numeric identifier. They also set up slider ticks, apply the pane font to the pane's direct
 * children, and cut the signal connections from controls into a pane.
 */
#include "app/attributes/pane_controls.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

void PlaceAt(QWidget* w, int left, int top, int right, int bottom) {
    // Edges become a size: left 14 and right 94 give a width of 80.
    w->setGeometry(left, top, right - left, bottom - top);
}

QGroupBox* AddGroup(QWidget* pane, const QString& title, int left, int top, int right,
                    int bottom) {
    auto* g = new QGroupBox(title, pane);
    PlaceAt(g, left, top, right, bottom);
    return g;
}

QLabel* AddLabel(QWidget* pane, const QString& text, int left, int top, int right, int bottom,
                 bool centred) {
    auto* l = new QLabel(text, pane);
    l->setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    PlaceAt(l, left, top, right, bottom);
    return l;
}

QCheckBox* AddCheck(QWidget* pane, int id, const QString& text, int left, int top, int right,
                    int bottom) {
    auto* c = new QCheckBox(text, pane);
    c->setObjectName(QString::number(id));
    PlaceAt(c, left, top, right, bottom);
    return c;
}

QRadioButton* AddRadio(QWidget* pane, QButtonGroup* group, int id, int value,
                       const QString& text, int left, int top, int right, int bottom) {
    auto* r = new QRadioButton(text, pane);
    r->setObjectName(QString::number(id));
    // The value becomes the button's id in the group, which is what the group reports as the
    // checked id.
    group->addButton(r, value);
    PlaceAt(r, left, top, right, bottom);
    return r;
}

QSlider* AddSlider(QWidget* pane, int id, int low, int high, bool everyTick, int left, int top,
                   int right, int bottom) {
    auto* s = new QSlider(Qt::Horizontal, pane);
    s->setObjectName(QString::number(id));
    s->setRange(low, high);
    s->setTickPosition(QSlider::TicksAbove);
    // Without everyTick, the interval is the whole range, so marks sit only at the two ends; a
    // 0..100 slider gets marks at 0 and 100 and pages by 5.
    s->setTickInterval(everyTick ? 1 : high - low);
    s->setPageStep(everyTick ? 1 : 5);
    PlaceAt(s, left, top, right, bottom);
    return s;
}

QFont PaneFont() {
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("NanumGothic"),
                   QStringLiteral("DejaVu Sans")});
    f.setPixelSize(11);
    return f;
}

void SetFontAll(QWidget* pane, const QFont& font) {
    pane->setFont(font);
    // Only direct children are visited; the helpers above make every control a direct child of the
    // pane, even those drawn inside a group box.
    for (QWidget* child : pane->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The face list is matched by its object name, set from its identifier.
        if (child->objectName() == QLatin1String("40000")) {
            child->setFont(QApplication::font());
            continue;
        }
        child->setFont(font);
        // A text longer than its place (the other language) widens its label to the right.
        if (auto* label = qobject_cast<QLabel*>(child);
            label && label->sizeHint().width() > label->width())
            label->resize(label->sizeHint().width(), label->height());
    }
}

void DisconnectControls(QWidget* pane) {
    // The search is recursive, and every connection whose receiver or context is the pane is cut,
    // including the lambda connections made with the pane as context.
    for (QObject* child : pane->findChildren<QObject*>()) QObject::disconnect(child, nullptr, pane, nullptr);
}
