// What the view shows of a composed page: Korean text with its border and shadow, a gradient
// shape and a picture. With TOVIK_VIEW_SHOT set the view's picture is saved there (and
// TOVIK_VIEW_HOLD_MS keeps the window up for a screenshot of the display).
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "model/image_object.h"
#include "view_fixture.h"

namespace {

class ViewPictureTest : public ViewTest {};

TEST_F(ViewPictureTest, KoreanTextGradientShapeAndPicture) {
    // A large face for the titles.
    CCharAttr title;
    title.Assign(view->GetCurrentCharAttr());
    title.m_nHeight = 80;
    title.m_nBorderWidth = 3;
    title.m_nShadowDistance = 6;
    title.InvalidateMetrics();
    view->SetCurrentCharAttr(title);
    CColorAttr fills;
    ColorSet face, border, shadow;
    face.color1 = face.color2 = 0xFFFFE070u;
    border.color1 = border.color2 = 0xFF202060u;
    shadow.color1 = shadow.color2 = 0xA0000000u;
    fills.SetAll(face, border, shadow);
    view->SetCurrentTextFill(fills);

    // The gradient shape first, so the text sits over it.
    ColorSet gradient;
    gradient.color1 = 0xFF1030A0u;
    gradient.color2 = 0xFFD04020u;
    gradient.angle = 0;
    CColorAttr shapeFills;
    shapeFills.SetAll(gradient, border, shadow);
    view->SetCurrentShapeFill(shapeFills);
    view->DoCommand(viewcmd::kShapeMode);
    Drag(CPoint(40, 380), CPoint(760, 560));
    ASSERT_EQ(CountObjects(), 1);

    // The picture: rings of colour in a 24-bit BMP.
    QImage rings(200, 150, QImage::Format_RGB888);
    for (int y = 0; y < rings.height(); ++y)
        for (int x = 0; x < rings.width(); ++x) {
            const int d = ((x - 100) * (x - 100) + (y - 75) * (y - 75)) / 60;
            rings.setPixelColor(x, y, QColor::fromHsv((d * 12) % 360, 200, 230));
        }
    const std::string file =
        (std::filesystem::temp_directory_path() / ("tovik-view-rings-" + std::to_string(::getpid()) + ".bmp"))
            .string();
    ASSERT_TRUE(rings.save(QString::fromStdString(file), "BMP"));
    auto* picture = new CImageObject(&Page(), CPoint(540, 40));
    Page().InsertObject(picture);
    picture->SetFile(file);

    // The Korean title typed through the input method, then a Latin line.
    view->DoCommand(viewcmd::kTextMode);
    Click(CPoint(60, 200));
    for (const char* syllable : {"자", "막", " ", "한", "글"}) {
        Ime(QString::fromUtf8(syllable));
        Ime(QString(), QString::fromUtf8(syllable));
    }
    QTest::keyClick(view.get(), Qt::Key_Return);
    QTest::keyClicks(view.get(), "Tovik 2026");
    view->DoCommand(viewcmd::kSelectMode);
    Click(CPoint(790, 20));  // nothing there: every mark goes
    ASSERT_EQ(CountObjects(), 3);

    view->RedrawAll();
    const QImage shot = view->viewport()->grab().toImage();
    if (const char* path = std::getenv("TOVIK_VIEW_SHOT")) shot.save(QString::fromLocal8Bit(path));
    if (const char* hold = std::getenv("TOVIK_VIEW_HOLD_MS")) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < std::atol(hold)) QCoreApplication::processEvents();
    }

    // The gradient runs from blue at the top to red at the bottom.
    const QColor top = shot.pixelColor(400, 385), bottom = shot.pixelColor(400, 555);
    EXPECT_GT(top.blue(), top.red());
    EXPECT_GT(bottom.red(), bottom.blue());
    // The title shows its face colour and its dark border over the preview background.
    int faceish = 0, borderish = 0;
    for (int y = 140; y < 300; ++y) {
        for (int x = 50; x < 500; ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.red() > 200 && c.green() > 180 && c.blue() < 160) ++faceish;
            if (c.red() < 60 && c.green() < 60 && c.blue() > 70) ++borderish;
        }
    }
    EXPECT_GT(faceish, 500);
    EXPECT_GT(borderish, 200);
    // The picture is not one flat colour.
    std::set<QRgb> colours;
    const CRect frame = picture->PageFrame();
    for (int y = frame.top + 2; y < frame.bottom - 2; y += 3)
        for (int x = frame.left + 2; x < frame.right - 2; x += 3) colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 20u);
    std::filesystem::remove(file);
}

}  // namespace
