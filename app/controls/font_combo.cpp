#include "app/controls/font_combo.h"

#include <QAbstractItemView>
#include <QListView>
#include <QPainter>

#include "platform/cp949.h"
#include "render/font_list.h"

CFontComboDelegate::CFontComboDelegate(QObject* parent) : QStyledItemDelegate(parent) {
    const QPalette palette;
    m_selectionBack = palette.color(QPalette::Highlight);
    m_text = palette.color(QPalette::WindowText);
    m_selectionText = palette.color(QPalette::HighlightedText);
    m_back = palette.color(QPalette::Base);
}

const QFont& CFontComboDelegate::FontOf(const QString& family) const {
    auto it = m_fonts.find(family);
    if (it == m_fonts.end()) {
        QFont font(family);
        font.setPointSize(kPointSize);
        it = m_fonts.insert(family, font);
    }
    return it.value();
}

void CFontComboDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(option.rect, selected ? m_selectionBack : m_back);
    painter->setPen(selected ? m_selectionText : m_text);
    const QString name = index.data(Qt::DisplayRole).toString();
    QString family = index.data(CFontCombo::kFamilyRole).toString();
    if (family.isEmpty()) family = name;
    painter->setFont(FontOf(family));
    painter->drawText(option.rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                      name);
    painter->restore();
}

QSize CFontComboDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight);
}

CFontCombo::CFontCombo(QWidget* parent) : QComboBox(parent), m_delegate(new CFontComboDelegate(this)) {
    setItemDelegate(m_delegate);
    if (auto* list = qobject_cast<QListView*>(view())) list->setUniformItemSizes(true);
}

void CFontCombo::FillFromFontList() {
    clear();
    for (int i = 0; i < g_fontList.GetCount(); ++i) {
        const FontListEntry& entry = g_fontList.GetAt(i);
        const std::string name(entry.GetName());
        const QString shown = QString::fromStdString(platform::cp949::ToUtf8(name));
        addItem(shown);
        const QString family = QString::fromStdString(entry.GetFace().family);
        setItemData(count() - 1, family.isEmpty() ? shown : family, kFamilyRole);
        setItemData(count() - 1, QByteArray::fromStdString(name), kListNameRole);
    }
}
