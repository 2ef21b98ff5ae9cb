/*
 * Provides a font combo box whose items are drawn as pre-rendered pictures of each font's name.
 * FillFromFontList loads the entries from g_fontList and stores each one's family and raw list
 * name in item roles. It then asks the delegate to draw all the pictures ahead of use. The
 * delegate's paint takes each item's picture from the shared CFontItemPictures cache, in the
 * normal or selected text colour, clipped and centred in the row.
 */
#include "app/controls/font_combo.h"

#include <QAbstractItemView>
#include <QListView>
#include <QPainter>

#include "platform/cp949.h"
#include "render/font_list.h"

CFontComboDelegate::CFontComboDelegate(QObject* parent) : QStyledItemDelegate(parent) {
    // The colours come from the default palette as it is when the delegate is built and stay fixed
    // afterwards.
    const QPalette palette;
    m_selectionBack = palette.color(QPalette::Highlight);
    m_text = palette.color(QPalette::WindowText);
    m_selectionText = palette.color(QPalette::HighlightedText);
    m_back = palette.color(QPalette::Base);
}

QFont CFontComboDelegate::FontOf(const QString& family) {
    QFont font(family);
    font.setPointSize(kPointSize);
    return font;
}

CFontItemPictures::Item CFontComboDelegate::ItemOf(const QModelIndex& index) {
    const QString name = index.data(Qt::DisplayRole).toString();
    QString family = index.data(CFontCombo::kFamilyRole).toString();
    // An item with no family role uses its shown name as the family.
    if (family.isEmpty()) family = name;
    return {family, name};
}

void CFontComboDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(option.rect, selected ? m_selectionBack : m_back);
    const QImage& picture = CFontItemPictures::Instance().Picture(
        ItemOf(index), selected ? m_selectionText : m_text, kItemHeight);
    const QRect text = option.rect.adjusted(2, 0, -2, 0);
    // The picture is cut to the row's text width; a row with no width draws only its background.
    const int width = std::min(picture.width(), text.width());
    if (width <= 0) return;
    // The picture is centred vertically in the row.
    painter->drawImage(QRect(text.left(), text.top() + (text.height() - kItemHeight) / 2, width,
                             kItemHeight),
                       picture, QRect(0, 0, width, kItemHeight));
}

QSize CFontComboDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Only the width comes from the base delegate; every row is kItemHeight tall.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight);
}

CFontCombo::CFontCombo(QWidget* parent) : QComboBox(parent), m_delegate(new CFontComboDelegate(this)) {
    setItemDelegate(m_delegate);
    // Uniform sizes let the list skip measuring each row.
    if (auto* list = qobject_cast<QListView*>(view())) list->setUniformItemSizes(true);
}

void CFontCombo::FillFromFontList() {
    clear();
    for (int i = 0; i < g_fontList.GetCount(); ++i) {
        const FontListEntry& entry = g_fontList.GetAt(i);
        const std::string name(entry.GetName());
        // The list name is CP949 text, converted to UTF-8 for display; the raw bytes are kept in
        // kListNameRole.
        const QString shown = QString::fromStdString(platform::cp949::ToUtf8(name));
        addItem(shown);
        const QString family = QString::fromStdString(entry.GetFace().family);
        setItemData(count() - 1, family.isEmpty() ? shown : family, kFamilyRole);
        setItemData(count() - 1, QByteArray::fromStdString(name), kListNameRole);
    }
    // The list's pictures are drawn while the program waits for the operator.
    QList<CFontItemPictures::Item> items;
    // Every item, in combo order, is handed to DrawAhead.
    for (int i = 0; i < count(); ++i) items.append(CFontComboDelegate::ItemOf(model()->index(i, 0)));
    m_delegate->DrawAhead(items);
}
