// The editor's on-air side over one simulated overlay board with its own field clock: the
// board opened as the output device, the playout engine over it, a document shown in an
// active editing view, and the on-air bar on screen. Frames are read from the board's
// scan-out.
#pragma once

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "app/board_output_fixture.h"
#include "app/common/effect_icons.h"
#include "app/common/private_message.h"
#include "app/frame/app_context.h"
#include "app/onair/run_bar.h"
#include "app/onair_events.h"
#include "app/qt_application.h"
#include "app/view/vexal_view.h"
#include "devices/frame_geometry.h"
#include "devices/runtime_state.h"
#include "devices/trimova_device.h"
#include "devices/working_folders.h"
#include "model/page.h"
#include "model/shape_object.h"
#include "model/vexal_doc.h"
#include "playout/playback.h"
#include "render/page_thumbnail.h"
#include "render/render_canvas.h"
#include "support/device_on_board_fixture.h"
#include "support/shape_page.h"
#include "support/temp_folder.h"

constexpr CRect kShapeRect(100, 80, 300, 200);  // where each test page's shape lies

// A page with one opaque rectangle of the colour.
inline std::unique_ptr<CPage> ColourPage(DWORD colour, const CPageEffect& effect = {}) {
    return SolidShapePage(colour, kShapeRect, effect);
}

// Digits, Enter ('\n') and divide ('/', the skip) typed on the numeric keypad with the focus
// in `target`; the bar's hook takes them, and their posted keys are handled.
inline void TypeOnKeypad(QWidget* target, const QString& keys) {
    for (QChar c : keys) {
        const int key = c == '\n'  ? Qt::Key_Enter
                        : c == '/' ? Qt::Key_Slash
                                   : Qt::Key_0 + (c.unicode() - '0');
        QTest::keyClick(target, static_cast<Qt::Key>(key), Qt::KeypadModifier);
    }
    QCoreApplication::processEvents();
}

inline DWORD PageColour(int i) {
    return 0xFF000000u | ((40u + 10u * i) << 16) | ((200u - 5u * i) << 8) | (30u + 7u * i);
}

class OnAirTest : public BoardOutputTest {
protected:
    void TearDown() override {
        m_bar.reset();
        m_view.reset();
        g_appContext.SetActiveView(nullptr);
        g_appContext.SetPlayDocument(nullptr);
        g_playback.DestroyEngine();
        m_doc.reset();
        BoardOutputTest::TearDown();
    }

    // A document of n colour pages with the transition record and run settings, shown in
    // the active view; each page's thumbnail is brought up to date as the editor does.
    void MakeDocument(int n, const CPageEffect& effect, const RunSettings& run) {
        m_doc = std::make_unique<CVexalDoc>();
        for (int i = 0; i < n; ++i) AddPage(*ColourPage(PageColour(i), effect));
        m_doc->GetRunSettings() = run;
        ShowDocument();
    }
    void AddPage(const CPage& page) {
        if (!m_doc) m_doc = std::make_unique<CVexalDoc>();
        const int i = m_doc->GetPageCount();
        m_doc->GetPages().InsertPageCopy(i, page);
        CRenderCanvas canvas(g_frameSize, g_canvasMargin);
        CPage* copy = m_doc->GetPage(i);
        copy->Render(canvas, RENDER_ALL);
        copy->GetThumbnail().AddDirtyRect(g_frameRect);
        copy->GetThumbnail().Update(canvas.GetImage(0));
    }
    void ShowDocument() {
        m_view = std::make_unique<CVexalView>(m_doc.get());
        m_view->resize(400, 300);
        g_appContext.SetActiveView(m_view.get());
        m_bar = std::make_unique<CRunBar>();
        m_bar->SetForwardWindow(&m_reports);
        m_bar->show();
    }

    // A document of n colour pages with the transition record in the play mode, loaded, and
    // its first page taken in.
    void PlayFirstPage(int n, int mode, const CPageEffect& effect = {}) {
        RunSettings run;
        run.mode = mode;
        run.end = n - 1;
        MakeDocument(n, effect, run);
        Click(ID_RUN_PLAY);
        ClickWhenEnabled(ID_RUN_PLAY);
        ASSERT_TRUE(WaitReport(PLAYOUT_TAKE_IN_DONE, 0));
    }

    void Click(int id) {
        m_bar->UpdateCommands();
        QPushButton* button = m_bar->Button(id);
        ASSERT_TRUE(button->isEnabled()) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Clicks the button once it is enabled.
    void ClickWhenEnabled(int id) {
        ASSERT_TRUE(PumpUntil([&] { return m_bar->IsCommandEnabled(id); })) << id;
        Click(id);
    }
    bool WaitReport(int code, int page = -1) {
        return PumpUntil([&] { return m_reports.Saw(code, page); });
    }

    static uint32_t At(const std::vector<uint32_t>& frame, int x, int y) {
        return frame[static_cast<size_t>(y) * kFrameWidth + x];
    }
    // The test page's colour inside its rectangle and nothing around it.
    static void ExpectPageOnAir(const std::vector<uint32_t>& frame, DWORD colour) {
        const CPoint c = kShapeRect.CenterPoint();
        EXPECT_EQ(At(frame, c.x, c.y) & 0xFFFFFF, colour & 0xFFFFFF);
        EXPECT_EQ(At(frame, kShapeRect.left + 2, kShapeRect.top + 2) & 0xFFFFFF, colour & 0xFFFFFF);
        EXPECT_EQ(At(frame, 20, 20), 0u);
        EXPECT_EQ(At(frame, kFrameWidth - 20, kFrameHeight - 20), 0u);
    }
    static bool IsBlack(const std::vector<uint32_t>& frame) {
        for (uint32_t p : frame)
            if (p != 0) return false;
        return true;
    }
    // The thumbnail's cells as the button's picture holds them.
    static QImage ThumbnailImage(const CPage& page) {
        QImage image(CThumbButton::kWidth, CThumbButton::kHeight, QImage::Format_RGB555);
        const CPageThumbnail& t = page.GetThumbnail();
        for (int y = 0; y < CThumbButton::kHeight; ++y)
            std::memcpy(image.scanLine(y), t.GetPixels() + y * CThumbButton::kWidth,
                        CThumbButton::kWidth * 2);
        return image;
    }
    static bool IsBlackPicture(const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) != 0) return false;
        return true;
    }

    std::unique_ptr<CVexalDoc> m_doc;
    std::unique_ptr<CVexalView> m_view;
    std::unique_ptr<CRunBar> m_bar;
    ReportRecorder m_reports;
};
