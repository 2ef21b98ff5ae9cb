/*
 * Builds the import destination dialog. Two radio buttons choose original paths or one folder, and
 * the folder edit and Browse button are enabled only for the folder choice. OK copies the edit's
 * text into m_folder, and callers read m_originalPaths and m_folder after the dialog closes.
 */
#include "app/package/extract_dest_dlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/controls/folder_dialog.h"
#include "model/package/package_paths.h"

CExtractDestDlg::CExtractDestDlg(const QString& defaultFolder, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Import Option"));
    std::string folder = defaultFolder.toStdString();
    // The value returned by AddBackslash on a copy of the default folder becomes the starting
    // folder text.
    m_folder = QString::fromStdString(AddBackslash(folder));

    auto* group = new QGroupBox(QStringLiteral("Extract path"), this);
    m_original = new QRadioButton(QStringLiteral("Extract to the Original Paths."), group);
    m_toFolder = new QRadioButton(QStringLiteral("Extract to a specific Directory."), group);
    auto* note = new QLabel(QStringLiteral(
                                "(기본적으로 QVE 파일과 같은 이름으로 디렉토리를 생성합니다. \n"
                                "다른 디렉토리에 파일을 풀어넣으려면, '찾아보기'를 클릭하여 폴더를 "
                                "선택하십시오)"),
                            group);
    note->setWordWrap(true);
    m_edit = new QLineEdit(m_folder, group);
    m_browse = new QPushButton(QStringLiteral("찾아보기..."), group);
    auto* row = new QHBoxLayout;
    row->addWidget(m_edit, 1);
    row->addWidget(m_browse);
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(m_original);
    inner->addWidget(m_toFolder);
    inner->addWidget(note);
    inner->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Wired to clicked, which setChecked does not emit, so the programmatic check below needs its
    // own SetOriginal call.
    connect(m_original, &QRadioButton::clicked, this, [this] { SetOriginal(true); });
    connect(m_toFolder, &QRadioButton::clicked, this, [this] { SetOriginal(false); });
    connect(m_browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    m_original->setChecked(true);
    // Disables the edit and Browse button to match the initially checked original-paths choice.
    SetOriginal(true);
}

void CExtractDestDlg::SetOriginal(bool original) {
    m_originalPaths = original;
    m_edit->setEnabled(!original);
    m_browse->setEnabled(!original);
}

void CExtractDestDlg::OnBrowse() {
    CFolderDialog chooser;
    chooser.m_initial = m_edit->text();
    // A cancelled chooser leaves both the folder and the edit unchanged.
    if (!chooser.DoModal(this)) return;
    m_folder = chooser.m_chosen;
    m_edit->setText(m_folder);
}

void CExtractDestDlg::accept() {
    // The edit can be typed in after browsing, so its text at OK decides the folder.
    m_folder = m_edit->text();
    QDialog::accept();
}
