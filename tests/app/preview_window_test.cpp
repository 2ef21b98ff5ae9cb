// The output preview window: its picture's place, its sources, and its placement.
#include "app/onair/preview_window.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>
#include <QToolButton>

#include "app/onair/run_bar.h"
#include "onair_fixture.h"
#include "render/argb_surface.h"

namespace {

// An opaque frame of one colour.
std::unique_ptr<CArgbSurface> Solid(CSize size, DWORD colour) {
    // The second size argument is passed as zero; the whole image rectangle is filled, so every
    // pixel the window draws from this surface carries `colour`.
    auto surface = std::make_unique<CArgbSurface>(size, CSize(0, 0));
    surface->FillRect(surface->GetImageRect(), colour);
    return surface;
}

TEST(PreviewWindow, LargeClientAreasGetTheCappedPictureCentred) {
    TestApplication();
    SetFrameGeometry(kFrameWidth, kFrameHeight, 0);
    auto source = Solid(CSize(kFrameWidth, kFrameHeight), 0xFFFF0000u);
    CPreviewWindow window;
    // Checked before any image is set, while the window has no source and shows its stand-by
    // title.
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Preview Window  - Stand By - "));
    window.SetImage(source.get());
    // Worked numbers for the cases: the picture is 1600 x 1200 and is centred by half the spare
    // room, so 2000 x 1500 gives (2000-1600)/2 = 200 and (1500-1200)/2 = 150, while 1700 x 900
    // gives 50 and (900-1200)/2 = -150, putting the picture past the top and bottom.
    struct Case {
        QSize client;
        QRect picture;
    } cases[] = {
        {{2000, 1500}, {200, 150, 1600, 1200}},
        {{1700, 900}, {50, -150, 1600, 1200}},  // wider than the cap: centred, cut at the edges
        {{800, 500}, {0, 0, 800, 500}},         // within the cap: fills the window
    };
    for (const Case& c : cases) {
        window.resize(c.client);
        const QImage shot = window.grab().toImage();
        // A fatal check: if the resize did not take, the pixel reads below could fall outside the
        // shot.
        ASSERT_EQ(shot.size(), c.client);
        EXPECT_EQ(window.PictureRect(), c.picture) << c.client.width();
        // Clipping to the client keeps the samples on the shot; {50,-150,1600,1200} clipped to
        // 1700 x 900 is {50,0,1600,900}.
        const QRect inside = c.picture.intersected(QRect(QPoint(0, 0), c.client));
        // Masking off the alpha byte compares only the RGB of the red fill.
        EXPECT_EQ(shot.pixel(inside.center()) & 0xFFFFFF, 0xFF0000u);
        EXPECT_EQ(shot.pixel(inside.topLeft()) & 0xFFFFFF, 0xFF0000u);
        EXPECT_EQ(shot.pixel(inside.bottomRight()) & 0xFFFFFF, 0xFF0000u);
        // The first column on each side of the picture must be black; QRect::right() is the last
        // column inside, so right()+1 is the first outside. For 2000 x 1500 these are columns 199
        // and 1800.
        if (inside.left() > 0) {
            EXPECT_EQ(shot.pixel(inside.left() - 1, inside.center().y()) & 0xFFFFFF, 0u);
            EXPECT_EQ(shot.pixel(inside.right() + 1, inside.center().y()) & 0xFFFFFF, 0u);
        }
        // Skipped when the clipped picture starts at row 0, as in the 1700 x 900 case, where there
        // is no margin above or below.
        if (inside.top() > 0) {
            EXPECT_EQ(shot.pixel(inside.center().x(), inside.top() - 1) & 0xFFFFFF, 0u);
            EXPECT_EQ(shot.pixel(inside.center().x(), inside.bottom() + 1) & 0xFFFFFF, 0u);
        }
    }
}

TEST(PreviewWindow, NoSourceIsAnEmptyWindow) {
    TestApplication();
    auto source = Solid(CSize(kFrameWidth, kFrameHeight), 0xFF00FF00u);
    CPreviewWindow window;
    window.resize(300, 200);
    window.SetImage(source.get());
    // Setting a source first shows that nullptr drops an earlier source, not only the empty start.
    window.SetImage(nullptr);
    const QImage shot = window.grab().toImage();
    // A grid of every seventh pixel, which is enough to find a leftover picture.
    for (int y = 0; y < shot.height(); y += 7)
        for (int x = 0; x < shot.width(); x += 7) ASSERT_EQ(shot.pixel(x, y) & 0xFFFFFF, 0u);
    EXPECT_TRUE(window.PictureRect().isNull());
}

TEST(PreviewWindow, PlacedBesideTheMainFrame) {
    // Both cases put the left edge at a tenth of the argument and the width at eight tenths: 100
    // and 800 for 1000, 160 and 1280 for 1600.
    EXPECT_EQ(PreviewWindowPlacement(1000), QRect(100, 57, 800, 571));
    EXPECT_EQ(PreviewWindowPlacement(1600), QRect(160, 91, 1280, 914));
}

TEST(PreviewWindow, EscapeClosesAndTellsTheOwner) {
    TestApplication();
    CPreviewWindow window;
    bool closed = false;
    // Set before OnCreate so the close that Escape causes reaches it.
    window.onClosed = [&] { closed = true; };
    window.OnCreate();
    EXPECT_TRUE(window.isVisible());
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(window.isVisible());
    // Escape ends the window's created state, not only its visibility.
    EXPECT_FALSE(window.IsCreated());
}

class PreviewFollowsTest : public OnAirTest {};

// Without a run the window follows the editing view, and lets go of its canvas when the
// view closes; during a run it shows the prepared page, and after the stop the view again.
TEST_F(PreviewFollowsTest, TheViewOrTheRun) {
    RunSettings run;
    run.end = 1;
    MakeDocument(2, {}, run);
    QToolButton* previewButton = m_bar->findChild<QToolButton*>();
    ASSERT_TRUE(previewButton);
    QTest::mouseClick(previewButton, Qt::LeftButton);
    CPreviewWindow* window = m_bar->PreviewWindow();
    ASSERT_TRUE(window->isVisible());
    EXPECT_TRUE(m_bar->IsPreviewShown());
    // Only after a successful run does the source move from the editing view to the playback
    // preview image.
    EXPECT_TRUE(m_view->IsPreviewShown());  // its edits repaint the window
    m_bar->UpdateCommands();
    EXPECT_FALSE(previewButton->isEnabled());
    EXPECT_EQ(window->GetSource(), &m_view->GetCanvas().GetImage(0));

    Click(ID_RUN_PLAY);
    ASSERT_TRUE(WaitReport(PLAYOUT_PREPARED, 0));
    EXPECT_EQ(window->GetSource(), g_playback.GetPreviewImage());
    // Sized to the frame so the shape's centre, given in frame pixels, is the point sampled in the
    // shot.
    window->resize(kFrameWidth, kFrameHeight);
    const QImage shot = window->grab().toImage();
    const CPoint c = kShapeRect.CenterPoint();
    EXPECT_EQ(shot.pixel(c.x, c.y) & 0xFFFFFF, PageColour(0) & 0xFFFFFF);

    Click(ID_RUN_STOP);
    ASSERT_TRUE(WaitReport(PLAYOUT_FINISHED));
    // The hand-back after the stop arrives through events, so they are pumped until it shows; the
    // check that follows reports it if it never came.
    PumpUntil([&] { return window->GetSource() == &m_view->GetCanvas().GetImage(0); });
    EXPECT_EQ(window->GetSource(), &m_view->GetCanvas().GetImage(0));

    // Closed and opened again from the view, as the View menu does.
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(m_view->IsPreviewShown());
    EXPECT_FALSE(window->isVisible());
    m_view->OnPreviewWindow();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->GetSource(), &m_view->GetCanvas().GetImage(0));

    m_view.reset();  // the view closes: its canvas goes with it
    EXPECT_EQ(window->GetSource(), nullptr);
    // Paints once with no source after the canvas it showed is gone.
    window->repaint();

    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(m_bar->IsPreviewShown());
    m_bar->UpdateCommands();
    // The button is enabled again only once the window is closed.
    EXPECT_TRUE(previewButton->isEnabled());
}

}  // namespace
