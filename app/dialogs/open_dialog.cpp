/*
 * Adds a pane in a new right-hand column of the file dialog. Each selection change goes to the
 * previewer, and the pane either lets the previewer paint or leaves a previewer's child window on
 * top. The dialog owns the previewer and closes it before replacing it and when the dialog is
 * destroyed.
 */
#include "app/dialogs/open_dialog.h"

#include <QGridLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QResizeEvent>

#include "app/frame/user_prompt.h"

// The pane at the dialog's right: the previewer draws into it, or owns a child over it.
class CPreviewPane : public QWidget {
public:
    explicit CPreviewPane(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("previewPane"));
        setMinimumSize(200, 150);
    }
    IFilePreviewer* previewer = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The text previewer draws nothing but returns true, leaving its edit visible over the
        // pane.
        if (previewer && previewer->IsLoaded() && previewer->Draw(painter, rect())) return;
        painter.fillRect(rect(), palette().color(QPalette::Button));
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(rect(), Qt::AlignCenter,
                         QString::fromLatin1(CPreviewFileDialog::kNoPreview));
    }
    void resizeEvent(QResizeEvent*) override {
        // Keeps a child window such as the text edit covering the whole pane.
        if (previewer) previewer->ResizeTo(rect());
    }
};

CPreviewFileDialog::CPreviewFileDialog(bool open, const QString& defaultExtension,
                                       const QString& fileName, const std::string& filter,
                                       QWidget* parent)
    : QFileDialog(parent), m_pane(new CPreviewPane(this)) {
    // Only the non-native dialog has a Qt layout that the pane can be added to.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!defaultExtension.isEmpty()) setDefaultSuffix(defaultExtension);
    m_suffixFollowsFilter = !open && !defaultExtension.isEmpty();
    setNameFilter(QtFilterOf(filter));
    if (!fileName.isEmpty()) selectFile(fileName);
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(m_pane, 0, grid->columnCount(), grid->rowCount(), 1);
    connect(this, &QFileDialog::currentChanged, this, &CPreviewFileDialog::OnSelChange);
}

CPreviewFileDialog::~CPreviewFileDialog() {
    // Runs while the pane still exists, so the text previewer's edit is deleted before its parent.
    if (m_previewer) m_previewer->Close();
}

void CPreviewFileDialog::SetPreviewer(std::unique_ptr<IFilePreviewer> previewer) {
    if (m_previewer) m_previewer->Close();
    m_previewer = std::move(previewer);
    m_pane->previewer = m_previewer.get();
    if (m_previewer) m_previewer->CreateIn(m_pane);
    m_pane->update();
}

QWidget* CPreviewFileDialog::GetPreviewPane() const {
    return m_pane;
}

QString CPreviewFileDialog::ExtensionOfFilter(const QString& filter) {
    // The extension must follow "(*." and hold only letters or digits, so "(*.*)" gives no match.
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.([A-Za-z0-9]+)"));
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

void CPreviewFileDialog::accept() {
    if (m_suffixFollowsFilter) {
        const QString extension = ExtensionOfFilter(selectedNameFilter());
        if (!extension.isEmpty()) setDefaultSuffix(extension);
    }
    QFileDialog::accept();
}

int CPreviewFileDialog::GetFilterIndex() const {
    // indexOf counts from 0 and gives -1 when the filter is absent, so the second filter is 2 and
    // an unknown one 0.
    return static_cast<int>(nameFilters().indexOf(selectedNameFilter())) + 1;
}

void CPreviewFileDialog::OnSelChange(const QString& path) {
    // An empty path counts as no file, so the previewer drops its last picture or text.
    if (m_previewer) m_previewer->SetFile(path, path.isEmpty());
    m_pane->update();
}

PreviewChoice ChooseWithPreview(QWidget* parent, const std::string& filter, const QString& folder,
                                std::unique_ptr<IFilePreviewer> previewer, bool multiple,
                                const QString& fileName) {
    CPreviewFileDialog dialog(true, QString(), QString(), filter, parent);
    if (multiple) dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setDirectory(folder);
    if (!fileName.isEmpty()) dialog.selectFile(fileName);
    dialog.SetPreviewer(std::move(previewer));
    if (dialog.exec() != QDialog::Accepted) return {};
    // The previewer is destroyed with the dialog on return.
    return {dialog.selectedFiles(), dialog.directory().absolutePath()};
}
