/*
 * A non-modal window with a caption, a bar counting finished members, the current member's name
 * and a bar for that member's percent. The package operation passes each notification to Callback.
 * Callback first runs pending events, so the window repaints and can be closed, then updates the
 * label or bar for that code. Closing or rejecting the window calls the package's Cancel. The
 * window holds the package by reference, so the package must outlive it.
 */
#include "app/package/progress_dlg.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "app/frame/frame_document_host.h"
#include "model/package/embedded_package.h"

CProgressDlg::CProgressDlg(int low, int entries, CEmbeddedPackage& package, QWidget* parent)
    : QDialog(parent), m_package(package) {
    setWindowTitle(QStringLiteral("Progress"));
    // Non-modal, so the main window keeps taking input while this window is shown.
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    m_caption = new QLabel(this);
    m_total = new CPercentProgressCtrl(this);
    m_fileName = new QLabel(this);
    m_file = new CPercentProgressCtrl(this);
    for (QWidget* w : {static_cast<QWidget*>(m_caption), static_cast<QWidget*>(m_total),
                       static_cast<QWidget*>(m_fileName), static_cast<QWidget*>(m_file)})
        layout->addWidget(w);
    // Both bars show their percentage, and the total bar advances by one for each finished member.
    for (CPercentProgressCtrl* bar : {m_total, m_file}) {
        bar->SetShowText(true);
        bar->SetStep(1);
    }
    // Total bar: low up to the number of entries; the member bar keeps its default 0..100.
    SetTotalRange(low, entries);
    resize(360, 150);
}

void CProgressDlg::SetCaption(const QString& text) { m_caption->setText(text); }

void CProgressDlg::ShowBars(bool show) {
    m_total->setVisible(show);
    m_file->setVisible(show);
}

void CProgressDlg::SetTotalRange(int low, int high) {
    // The range is kept as 16-bit values.
    m_total->SetRange(static_cast<int16_t>(low), static_cast<int16_t>(high));
}

QString CProgressDlg::FileText() const { return m_fileName->text(); }

void CProgressDlg::Callback(int code, const void* data) {
    // The one GUI thread keeps answering while the package works.
    QCoreApplication::processEvents();
    switch (code) {
    // For this code the data is the entry being started; its name fills the label.
    case PKG_MEMBER_START:
        m_fileName->setText(TextFromModel(static_cast<const CPackageEntry*>(data)->GetName()));
        break;
    // Each finished member moves the total bar one step.
    case PKG_MEMBER_DONE: m_total->StepIt(); break;
    // Here the data points to an int, read as a position in the member bar's 0..100 range.
    case PKG_PERCENT: m_file->SetPos(*static_cast<const int*>(data)); break;
    default: break;
    }
}

void CProgressDlg::closeEvent(QCloseEvent* event) {
    // The window-close path and the reject path (Escape) each call Cancel.
    m_package.Cancel();
    QDialog::closeEvent(event);
}

void CProgressDlg::reject() {
    m_package.Cancel();
    QDialog::reject();
}
