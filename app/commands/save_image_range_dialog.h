// "Save as Image": which pages are written, all of them, the current one or a range.
#pragma once

#include <QDialog>

class QRadioButton;
class QSpinBox;

class CSaveImageRangeDlg : public QDialog {
    Q_OBJECT
public:
    enum Range { RANGE_ALL = 0, RANGE_CURRENT = 1, RANGE_PAGES = 2 };

    // Page numbers are 1-based; both edits run 1 .. pageCount.
    CSaveImageRangeDlg(int pageCount, QWidget* parent = nullptr);

    int GetRange() const { return m_nRange; }
    int GetStartPage() const { return m_nStartPage; }
    int GetEndPage() const { return m_nEndPage; }
    QRadioButton* GetRangeButton(int range) const { return m_buttons[range]; }
    QSpinBox* GetStartEdit() const { return m_start; }
    QSpinBox* GetEndEdit() const { return m_end; }

private:
    void OnRangeChanged();
    void OnStartChanged(int value);
    void OnEndChanged(int value);

    int m_nRange = RANGE_CURRENT;
    int m_nPageCount;
    int m_nStartPage = 1;
    int m_nEndPage;
    QRadioButton* m_buttons[3];
    QSpinBox* m_start;
    QSpinBox* m_end;
};
