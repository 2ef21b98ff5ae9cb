// A number field with an optional up-down: what the operator types is read back clamped to
// the field's range, and the program's own loading does not count as an edit.
#pragma once

#include <QSpinBox>

class CNumField : public QSpinBox {
    Q_OBJECT
public:
    CNumField(int id, int low, int high, bool upDown, QWidget* parent);

    int GetId() const { return m_id; }
    // The typed number clamped to the range; text that holds no number reads as 0, clamped.
    int Read() const;
    // Shows v (clamped) without an edited() signal. A field the operator is typing in keeps
    // its text while it already reads as v.
    void Load(int v);
    bool IsLoading() const { return m_loading; }

signals:
    // The operator changed the text, typed or stepped.
    void edited(int id);

private:
    void OnTextChanged();

    int m_id;
    QString m_shown;  // the text of the last edit or load
    bool m_loading = false;
};
