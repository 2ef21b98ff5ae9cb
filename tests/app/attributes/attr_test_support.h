// A stand-in for the active view: records what the attribute window posts to it and holds
// the records a refresh reads.
#pragma once

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QGuiApplication>
#include <QLineEdit>
#include <QObject>
#include <QTest>
#include <QToolButton>
#include <any>
#include <vector>

#include "app/attributes/attr_view_link.h"
#include "app/attributes/fill_swatch.h"
#include "app/common/clipboard_formats.h"
#include "app/common/private_message.h"
#include "app/qt_application.h"
#include "model/page_effect.h"
#include "render/char_attr.h"
#include "render/color_attr.h"
#include "render/shape_attr.h"

struct PostedMessage {
    int message;
    intptr_t wParam;
    intptr_t lParam;
    std::any record;
};

class MessageSink : public QObject {
public:
    std::vector<PostedMessage> posted;

    bool event(QEvent* e) override {
        if (auto* m = dynamic_cast<CPrivateMessageEvent*>(e)) {
            posted.push_back({m->message, m->wParam, m->lParam, m->record});
            return true;
        }
        return QObject::event(e);
    }
};

class FakeViewLink : public IAttrViewLink {
public:
    FakeViewLink() { SetAttrViewLink(this); }
    ~FakeViewLink() override { SetAttrViewLink(nullptr); }

    QObject* Target() override { return hasView ? &sink : nullptr; }
    const CCharAttr* CurrentCharAttr() override { return hasView ? &charAttr : nullptr; }
    const CShapeAttr* CurrentShapeAttr() override { return hasView ? &shapeAttr : nullptr; }
    const CColorAttr* CurrentTextFill() override { return hasView ? &textFill : nullptr; }
    const CColorAttr* CurrentShapeFill() override { return hasView ? &shapeFill : nullptr; }
    const CPageEffect* CurrentEffect() override { return hasView ? &effect : nullptr; }
    CPageObject* CurrentObject() override { return currentObject; }
    int PictureTransparency() override { return pictureTransparency; }

    // Delivers what was posted; the messages since the last call.
    std::vector<PostedMessage> Take() {
        QCoreApplication::sendPostedEvents(&sink);
        std::vector<PostedMessage> out;
        out.swap(sink.posted);
        return out;
    }

    bool hasView = true;
    MessageSink sink;
    CCharAttr charAttr;
    CShapeAttr shapeAttr;
    CColorAttr textFill;
    CColorAttr shapeFill;
    CPageEffect effect;
    CPageObject* currentObject = nullptr;
    int pictureTransparency = 0;
};

// Shows a window and makes it the active one, as the operator's window is while typing.
inline void ShowActive(QWidget* w) {
    w->show();
    w->activateWindow();
    (void)QTest::qWaitForWindowActive(w);
}

// The MIME type of a fill record.
inline QString Mime() {
    return QString::fromStdString(ClipboardMimeType(kClipboardFormatNames[0]));
}

// Data carried over a widget and let go there; whether the drop was taken.
inline bool DropOn(QWidget* target, const QByteArray& record, QPoint at = QPoint(5, 5)) {
    QMimeData data;
    data.setData(Mime(), record);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// Presses on a swatch and moves by dx with the button held; the record of the drag that
// started (empty when none did). The offscreen platform has no drag loop, so the drop is
// then carried by hand.
inline QByteArray DragFrom(CFillSwatch* from, int dx) {
    const QPoint start(10, 10);
    QTest::mousePress(from, Qt::LeftButton, Qt::NoModifier, start);
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(dx, 0)),
                     from->mapToGlobal(QPointF(start + QPoint(dx, 0))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(from, &move);
    QByteArray record;
    if (QDrag* drag = from->findChild<QDrag*>()) {
        EXPECT_EQ(drag->supportedActions(), Qt::CopyAction);
        record = drag->mimeData()->data(Mime());
        delete drag;
    }
    QTest::mouseRelease(from, Qt::LeftButton, Qt::NoModifier, start + QPoint(dx, 0));
    return record;
}

template <class W>
W* Control(QWidget* parent, int id) {
    return parent->findChild<W*>(QString::number(id));
}

// Replaces the text of a number field as the operator would: select all, type.
inline QLineEdit* EditOf(QWidget* field) {
    auto* edit = qobject_cast<QLineEdit*>(field);
    return edit ? edit : field->findChild<QLineEdit*>();
}

inline void TypeInto(QWidget* field, const QString& text) {
    QLineEdit* edit = EditOf(field);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Replaces the text at once (a paste), so a field that reacts to every change sees only
// the whole number.
inline void PasteInto(QWidget* field, const QString& text) {
    QLineEdit* edit = EditOf(field);
    edit->setFocus();
    edit->selectAll();
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}
