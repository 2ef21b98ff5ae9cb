// A progress bar that paints itself with its percentage (or a text) written across it,
// inverted over the filled part.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class CPercentProgressCtrl : public QWidget {
public:
    explicit CPercentProgressCtrl(QWidget* parent = nullptr);

    // Stores the limits without repainting.
    void SetRange(int lower, int upper);
    // The previous position; repaints at once only when the filled width changes.
    int SetPos(int position);
    int GetPos() const { return m_pos; }
    int StepIt() { return SetPos(m_pos + m_step); }
    int OffsetPos(int delta) { return SetPos(m_pos + delta); }
    int SetStep(int step);
    void SetShowText(bool show);
    // The text shown instead of the percentage (empty: the percentage).
    void SetText(const QString& text);
    QString GetText() const { return m_text; }

    void SetBarColour(QColor c) { m_barColour = c; }
    QColor GetBarColour() const { return m_barColour; }
    void SetBgColour(QColor c) { m_bgColour = c; }
    QColor GetBgColour() const { return m_bgColour; }
    void SetTextColour(QColor c) { m_textColour = c; }
    QColor GetTextColour() const { return m_textColour; }
    void SetBarTextColour(QColor c) { m_barTextColour = c; }
    QColor GetBarTextColour() const { return m_barTextColour; }

    // What the bar shows now: its text or "n%".
    QString ShownText() const;
    int PaintCount() const { return m_paints; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double Fraction() const;

    int m_pos = 0;
    int m_step = 1;
    int m_upper = 100;
    int m_lower = 0;
    QString m_text;
    bool m_showText = true;
    int m_lastWidth = -1;
    QColor m_barColour, m_bgColour, m_textColour, m_barTextColour;
    int m_paints = 0;
};
