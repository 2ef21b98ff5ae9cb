// What the open and save dialogs show of the selected file: pictures, the first page of a
// document, or the text of a text file. One previewer per dialog.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>

class QPainter;
class QPlainTextEdit;
class QWidget;

// Natural size when the picture fits, else scaled down keeping its proportions; centred.
QRect FitPreview(QSize picture, const QRect& area);

class IFilePreviewer {
public:
    virtual ~IFilePreviewer() = default;
    // Whether the file can be previewed.
    virtual bool SetFile(const QString& path, bool noFile) = 0;
    // Whether anything was drawn.
    virtual bool Draw(QPainter& painter, const QRect& area) = 0;
    // Previewers with a window of their own.
    virtual void CreateIn(QWidget* pane) {}
    virtual void ResizeTo(const QRect& area) {}
    virtual void Show(bool show) {}
    virtual void Close() { m_loaded = false; }
    // The answer of the last SetFile.
    bool IsLoaded() const { return m_loaded; }

protected:
    bool m_loaded = false;
};

class CPicturePreviewer : public IFilePreviewer {
public:
    bool SetFile(const QString& path, bool noFile) override;
    bool Draw(QPainter& painter, const QRect& area) override;
    const QImage& GetPicture() const { return m_picture; }

private:
    QImage m_picture;
    // Kept between paints; made again only when the fitted size changes.
    QImage m_scaled;
};

class CDocumentPreviewer : public IFilePreviewer {
public:
    bool SetFile(const QString& path, bool noFile) override;
    bool Draw(QPainter& painter, const QRect& area) override;
    const QImage& GetThumbnail() const { return m_thumbnail; }

private:
    QImage m_thumbnail;  // 120 x 90 RGB555
};

class CTextPreviewer : public IFilePreviewer {
public:
    // Longer files are not previewed.
    static constexpr qint64 kMaxBytes = 0xFFFE;

    ~CTextPreviewer() override;
    bool SetFile(const QString& path, bool noFile) override;
    bool Draw(QPainter&, const QRect&) override { return m_loaded; }
    void CreateIn(QWidget* pane) override;
    void ResizeTo(const QRect& area) override;
    void Show(bool show) override;
    void Close() override;
    QPlainTextEdit* GetEdit() const { return m_edit; }

private:
    QPlainTextEdit* m_edit = nullptr;
};
