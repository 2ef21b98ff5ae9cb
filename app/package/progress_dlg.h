// The small window that watches a package being written or extracted: the members done so
// far and the percentage of the current member. Closing it cancels the operation.
#pragma once

#include <QDialog>

#include "app/package/percent_progress_ctrl.h"

class QLabel;
class CEmbeddedPackage;

class CProgressDlg : public QDialog {
public:
    CProgressDlg(int low, int entries, CEmbeddedPackage& package, QWidget* parent = nullptr);

    void SetCaption(const QString& text);
    void ShowBars(bool show);
    void SetTotalRange(int low, int high);
    // The package's progress callback: lets the window run, then shows the step.
    void Callback(int code, const void* data);

    CPercentProgressCtrl& TotalBar() { return *m_total; }
    CPercentProgressCtrl& FileBar() { return *m_file; }
    QString FileText() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    CEmbeddedPackage& m_package;
    QLabel* m_caption;
    QLabel* m_fileName;
    CPercentProgressCtrl* m_total;
    CPercentProgressCtrl* m_file;
};
