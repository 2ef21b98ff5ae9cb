// Where an imported package goes: to the paths its files had when packed, or into one folder.
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QRadioButton;

class CExtractDestDlg : public QDialog {
public:
    enum { IDC_ORIGINAL = 1101, IDC_FOLDER = 1102, IDC_FOLDER_TEXT = 1103, IDC_BROWSE = 1104 };

    // The folder text is the default folder with a separator at its end.
    CExtractDestDlg(const QString& defaultFolder, QWidget* parent = nullptr);

    bool m_originalPaths = true;
    QString m_folder;

    QRadioButton* OriginalButton() const { return m_original; }
    QRadioButton* FolderButton() const { return m_toFolder; }
    QLineEdit* FolderEdit() const { return m_edit; }
    QPushButton* BrowseButton() const { return m_browse; }

    // OK: the folder text is taken.
    void accept() override;

private:
    void SetOriginal(bool original);
    void OnBrowse();

    QRadioButton* m_original;
    QRadioButton* m_toFolder;
    QLineEdit* m_edit;
    QPushButton* m_browse;
};
