// A main frame for window tests: settings in a temporary folder, an NTSC frame, the chosen
// device kind and UI language, and helpers that answer the frame's message boxes.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/frame/doc_manager.h"
#include "app/frame/frame_document_host.h"
#include "app/frame/main_frame.h"
#include "app/startup/recent_file_list.h"
#include "devices/frame_geometry.h"
#include "devices/runtime_state.h"
#include "devices/working_folders.h"
#include "model/ui_language.h"
#include "model/vexal_doc.h"
#include "tests/app/qt_application.h"
#include "tests/support/temp_folder.h"

// Points every QSettings scope at a temporary folder for the life of the object.
class IsolatedSettings {
public:
    IsolatedSettings() {
        const QString path = QString::fromStdString(m_dir.Path().string());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
    }
    const std::filesystem::path& Path() const { return m_dir.Path(); }

private:
    TempFolder m_dir;
};

// Answers every message box with the button; the last box's text lands in `text`.
class MessageBoxAnswer {
public:
    // The button for each box, chosen when it comes.
    using Choice = std::function<QMessageBox::StandardButton(QMessageBox& box)>;

    explicit MessageBoxAnswer(QMessageBox::StandardButton button)
        : MessageBoxAnswer([button](QMessageBox&) { return button; }) {}
    explicit MessageBoxAnswer(Choice choose) : m_choose(std::move(choose)) {
        auto* timer = new QTimer(&m_owner);
        QObject::connect(timer, &QTimer::timeout, &m_owner, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            text = box->text();
            ++count;
            if (QAbstractButton* b = box->button(m_choose(*box)))
                b->click();
            else
                box->reject();
        });
        timer->start(10);
    }
    QString text;
    int count = 0;

private:
    Choice m_choose;
    QObject m_owner;
};

// A main frame on screen, its settings apart, with a new document holding an unsaved edit
// (null when it could not be made).
struct FrameWithUnsavedEdit {
    FrameWithUnsavedEdit() : frame(std::make_unique<CMainFrame>(recent)), host(*frame) {
        frame->show();
        if (!frame->NewDocument()) return;
        unsaved = frame->Documents().Documents().front();
        unsaved->SetModifiedFlag(true);
    }
    IsolatedSettings settings;
    CRecentFileList recent;
    std::unique_ptr<CMainFrame> frame;
    CFrameDocumentHost host;
    CVexalDoc* unsaved = nullptr;
};

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        SetFrameGeometry(720, 486, 0);
        SetWorkingFolders(m_docs.Path());
        g_documentDir = m_docs.Path();
    }
    void TearDown() override {
        m_host.reset();
        m_frame.reset();
        FlushDeletes();
        ClearWorkingFolders();
        g_sysState.nDeviceKind = 0;
        g_sysState.bLiveOutput = 0;
    }
    CMainFrame& MakeFrame(int deviceKind = 0, bool korean = false) {
        g_sysState.nDeviceKind = deviceKind;
        SetUiKorean(korean);
        m_frame = std::make_unique<CMainFrame>(m_recent);
        m_host = std::make_unique<CFrameDocumentHost>(*m_frame);
        m_frame->resize(1280, 900);
        m_frame->show();
        return *m_frame;
    }
    static void FlushDeletes() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    IsolatedSettings m_settings;
    TempFolder m_docs;
    CRecentFileList m_recent;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CFrameDocumentHost> m_host;
};
