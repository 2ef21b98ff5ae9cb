/*
 * Three previewers share one interface. Pictures and document thumbnails are loaded into images
 * and painted, fitted, into the pane. Text files go into a read-only edit that the previewer owns
 * as a child of the pane. Every SetFile first discards what the last file left, so a failed load
 * shows nothing stale. The text previewer needs CreateIn before SetFile and deletes its edit in
 * Close.
 */
#include "app/dialogs/file_previewers.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QWidget>
#include <filesystem>

#include "model/document_preview.h"
#include "model/text_encoding.h"
#include "platform/file.h"
#include "platform/file_exception.h"
#include "render/imaging_kit.h"
#include "render/page_thumbnail.h"

namespace {

std::filesystem::path PathOf(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

bool Previewable(const QString& path, bool noFile) {
    // An empty path, a folder, a missing file or the no-file case gives false, and SetFile then
    // loads nothing.
    return !noFile && !path.isEmpty() && QFileInfo(path).isFile();
}

class WaitCursor {
public:
    // Restores the cursor when it goes out of scope, on any return or exception.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

QColor ButtonFace() {
    return QGuiApplication::palette().color(QPalette::Button);
}

}  // namespace

QRect FitPreview(QSize picture, const QRect& area) {
    // 64-bit sides keep the cross products from overflowing.
    const qint64 w = picture.width(), h = picture.height(), W = area.width(), H = area.height();
    QSize size = picture;
    if (w > W || h > H) {
        // Compares the proportions by cross products: a 400 x 200 picture in a 200 x 150 area is
        // bound by width, so it becomes 200 x 100, placed 25 pixels down.
        if (w * H > W * h)
            size = QSize(int(W), int(h * W / w));
        else
            size = QSize(int(w * H / h), int(H));
    }
    return QRect(area.left() + (area.width() - size.width()) / 2,
                 area.top() + (area.height() - size.height()) / 2, size.width(), size.height());
}

bool CPicturePreviewer::SetFile(const QString& path, bool noFile) {
    // A file that cannot be shown leaves no picture of the one before.
    m_loaded = false;
    m_picture = QImage();
    m_scaled = QImage();
    if (!Previewable(path, noFile)) return false;
    WaitCursor wait;
    KitBitmap bitmap;
    if (!LoadPicture(PathOf(path), bitmap) || bitmap.IsEmpty()) return false;
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
    // Rows go into the image's own buffer at its stride.
    bitmap.ExportRows(32, false, image.bits(), static_cast<size_t>(image.bytesPerLine()));
    m_picture = std::move(image);
    m_loaded = true;
    return true;
}

bool CPicturePreviewer::Draw(QPainter& painter, const QRect& area) {
    if (!m_loaded) return false;
    const QRect fitted = FitPreview(m_picture.size(), area);
    if (m_scaled.size() != fitted.size())
        m_scaled = m_picture.scaled(fitted.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    painter.fillRect(area, ButtonFace());
    painter.drawImage(fitted.topLeft(), m_scaled);
    return true;
}

bool CDocumentPreviewer::SetFile(const QString& path, bool noFile) {
    m_loaded = false;
    m_thumbnail = QImage();
    if (!Previewable(path, noFile)) return false;
    WaitCursor wait;
    const auto cells = ReadDocumentThumbnail(PathOf(path));
    if (!cells) return false;
    const int w = CPageThumbnail::kSize.cx, h = CPageThumbnail::kSize.cy;
    // Two bytes per RGB555 pixel give the row stride. copy() detaches the image from the cells
    // buffer, which is freed when this method returns.
    m_thumbnail = QImage(reinterpret_cast<const uchar*>(cells->data()), w, h, w * 2,
                         QImage::Format_RGB555)
                      .copy();
    m_loaded = true;
    return true;
}

bool CDocumentPreviewer::Draw(QPainter& painter, const QRect& area) {
    if (!m_loaded) return false;
    const QRect fitted = FitPreview(m_thumbnail.size(), area);
    painter.fillRect(area, ButtonFace());
    painter.drawImage(fitted, m_thumbnail);
    return true;
}

CTextPreviewer::~CTextPreviewer() {
    Close();
}

void CTextPreviewer::CreateIn(QWidget* pane) {
    Close();
    m_edit = new QPlainTextEdit(pane);
    m_edit->setObjectName(QStringLiteral("previewText"));
    m_edit->setReadOnly(true);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_edit->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    m_edit->setGeometry(pane->rect());
    m_edit->hide();
}

bool CTextPreviewer::SetFile(const QString& path, bool noFile) {
    if (!m_edit) return false;
    m_loaded = false;
    if (Previewable(path, noFile)) {
        WaitCursor wait;
        try {
            platform::File file(PathOf(path), platform::File::Mode::Read);
            // A file above kMaxBytes, a short read or a file error leaves the result false.
            if (file.Size() <= static_cast<uint64_t>(kMaxBytes)) {
                std::string bytes(static_cast<size_t>(file.Size()), '\0');
                if (file.Read(bytes.data(), bytes.size()) == bytes.size()) {
                    const std::string text = TextToUtf8(bytes);
                    m_edit->setPlainText(QString::fromUtf8(text.data(), qsizetype(text.size())));
                    m_loaded = true;
                }
            }
        } catch (const platform::FileException&) {
        }
    }
    // Hidden on failure so the pane's own message shows; the old text stays in the hidden edit.
    Show(m_loaded);
    return m_loaded;
}

void CTextPreviewer::ResizeTo(const QRect& area) {
    if (m_edit) m_edit->setGeometry(area);
}

void CTextPreviewer::Show(bool show) {
    if (m_edit) m_edit->setVisible(show);
}

void CTextPreviewer::Close() {
    // Deleting the child also takes it off the pane.
    delete m_edit;
    m_edit = nullptr;
    m_loaded = false;
}
