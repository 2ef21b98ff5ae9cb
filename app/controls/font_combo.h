// A combo box of the installed faces, each name in the list drawn in its own face; the
// closed box shows the name in the box's own font. The names are pictures drawn once per
// face for the whole program, ahead of the list's first opening.
#pragma once

#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QStyledItemDelegate>

#include "app/controls/font_item_pictures.h"

class CFontComboDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kItemHeight = 24;
    static constexpr int kPointSize = 16;

    explicit CFontComboDelegate(QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The font a face is drawn in.
    static QFont FontOf(const QString& family);
    // The face and text of a list item.
    static CFontItemPictures::Item ItemOf(const QModelIndex& index);
    // Draws the pictures of these items in both colours at idle time.
    void DrawAhead(const QList<CFontItemPictures::Item>& items) const {
        CFontItemPictures::Instance().DrawAhead(items, m_text, m_selectionText, kItemHeight);
    }

private:
    QColor m_selectionBack, m_text, m_selectionText, m_back;
};

class CFontCombo : public QComboBox {
    Q_OBJECT
public:
    // The face family (UTF-8, for drawing) of each item.
    static constexpr int kFamilyRole = Qt::UserRole + 1;
    // The face's name in the installed-font list (CP949 bytes).
    static constexpr int kListNameRole = Qt::UserRole + 2;

    explicit CFontCombo(QWidget* parent = nullptr);

    // One item per face of the installed-font list, in its order.
    void FillFromFontList();
    CFontComboDelegate* Delegate() const { return m_delegate; }

private:
    CFontComboDelegate* m_delegate;
};
