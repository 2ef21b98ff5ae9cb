// A floating tool window built in code: closing it hides it, so showing it again brings it
// back as it was; Enter and Esc do nothing.
#pragma once

#include <QDialog>

class CFloatDialog : public QDialog {
    Q_OBJECT
public:
    explicit CFloatDialog(QWidget* parent = nullptr);

    // Captions the window, owned by the parent, at the rectangle (with a sizing border when
    // resizable), and shows it.
    bool Create(const QString& caption, const QRect& rect, bool resizable, QWidget* parent);

public slots:
    void accept() override {}
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
