// A pane built in code as a child window (the attribute panes derive from it): Enter and Esc
// never close it, and its data exchange does nothing.
#pragma once

#include <QDialog>

class CDialogPane : public QDialog {
    Q_OBJECT
public:
    explicit CDialogPane(QWidget* parent = nullptr);

    // Makes the pane a child of the parent at the rectangle and shows it.
    bool Create(int left, int top, int right, int bottom, QWidget* parent);
    // The font of the pane and of each of its direct children.
    void SetFontAll(const QFont& font);

public slots:
    void accept() override {}
    void reject() override {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
