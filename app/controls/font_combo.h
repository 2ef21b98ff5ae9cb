// A combo box of the installed faces, each name in the list drawn in its own face; the
// closed box shows the name in the box's own font. Fonts are made once per face and kept.
#pragma once

#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QHash>
#include <QStyledItemDelegate>

class CFontComboDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kItemHeight = 24;
    static constexpr int kPointSize = 16;

    explicit CFontComboDelegate(QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The font a face is drawn in (made at its first use).
    const QFont& FontOf(const QString& family) const;
    int CachedFonts() const { return static_cast<int>(m_fonts.size()); }

private:
    QColor m_selectionBack, m_text, m_selectionText, m_back;
    mutable QHash<QString, QFont> m_fonts;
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
