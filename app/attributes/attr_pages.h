// The two tabs of the attribute sheet that hold a text pane and a shape pane in the same
// place; only one of each pair is visible at a time.
#pragma once

#include <QWidget>

class CCharAttrPane;
class CShapeAttrPane;
class CTextColorPane;
class CShapeColorPane;

// "속성": the character and shape attribute panes.
class CAttrPage : public QWidget {
    Q_OBJECT
public:
    explicit CAttrPage(QWidget* parent = nullptr);
    QSize sizeHint() const override { return minimumSize(); }

    void Refresh();
    CCharAttrPane* CharPane() const { return m_charPane; }
    CShapeAttrPane* ShapePane() const { return m_shapePane; }

private:
    CCharAttrPane* m_charPane;
    CShapeAttrPane* m_shapePane;
};

// "색상": the text and shape colour panes.
class CColorPage : public QWidget {
    Q_OBJECT
public:
    explicit CColorPage(QWidget* parent = nullptr);
    QSize sizeHint() const override { return minimumSize(); }

    void Refresh();
    // Both panes take the transparency of the view's picture.
    void RefreshTransparency();
    CTextColorPane* TextPane() const { return m_textPane; }
    CShapeColorPane* ShapePane() const { return m_shapePane; }

private:
    CTextColorPane* m_textPane;
    CShapeColorPane* m_shapePane;
};
