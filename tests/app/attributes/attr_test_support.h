// A stand-in for the active view: records what the attribute window posts to it and holds
// the records a refresh reads.
#pragma once

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QObject>
#include <QTest>
#include <any>
#include <vector>

#include "app/attributes/attr_view_link.h"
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

template <class W>
W* Control(QWidget* parent, int id) {
    return parent->findChild<W*>(QString::number(id));
}

// Replaces the text of a number field as the operator would: select all, type.
inline void TypeInto(QWidget* field, const QString& text) {
    auto* edit = field->findChild<QLineEdit*>();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Replaces the text at once (a paste), so a field that reacts to every change sees only
// the whole number.
inline void PasteInto(QWidget* field, const QString& text) {
    auto* edit = field->findChild<QLineEdit*>();
    edit->setFocus();
    edit->selectAll();
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}
