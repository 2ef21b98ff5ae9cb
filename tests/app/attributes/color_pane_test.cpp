/*
 * Drives the colour panes and their helpers as a user would, through a shown, active pane and a
 * FakeViewLink that records every message the pane posts. The fixture seeds the link with three
 * fills, refreshes the pane from them and drains the link, so each test's Posted sees only what
 * its own clicks, typing or drops caused. Fills travel between swatches, the drop checks and the
 * view as fixed-size byte records, and the transparency helpers convert between the percent field
 * and the alpha byte.
 */
#include <gtest/gtest.h>

#include <QDrag>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <cstring>

#include "app/attributes/color_pane.h"
#include "app/attributes/fill_swatch.h"
#include "app/attributes/palette_button.h"
#include "app/attributes/palettes.h"
#include "app/attributes/transparency.h"
#include "app/common/clipboard_formats.h"
#include "app/controls/num_edit.h"
#include "app/controls/spin_buttons.h"
#include "app/modal_answer.h"
#include "app/preview_files.h"
#include "attr_test_support.h"
#include "devices/working_folders.h"
#include "model/image_object.h"
#include "model/page.h"
#include "support/color_sets.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Wraps a ColorSet's byte record in a QByteArray, the form DropOn takes and DragFrom returns, so
// records can be built and compared directly.
QByteArray Bytes(const ColorSet& f) {
    const auto b = f.ToBytes();
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}


TEST(Transparency, PercentAndAlphaConvertInIntegers) {
    struct Case {
        int percent;
        uint32_t alpha;
    };
    // Percent 0 is fully opaque (255) and 100 fully clear (0); the middle values show the
    // rounding, e.g. 25 percent gives 191 and 1 percent gives 252.
    for (const Case c : {Case{0, 255}, {50, 128}, {100, 0}, {25, 191}, {75, 64}, {1, 252}})
        EXPECT_EQ(AlphaFromTransparency(c.percent), c.alpha) << c.percent;
    // Alpha 0xC0 also reads back as 25 although 25 percent writes 191, so several alphas can show
    // as one percent.
    for (const Case c : {Case{0, 255}, {50, 128}, {100, 0}, {25, 0xC0}, {50, 0x80}, {75, 0x40}})
        EXPECT_EQ(TransparencyFromAlpha(c.alpha), c.percent) << c.alpha;
    // Every integer percent survives the round trip, so a typed transparency always reads back as
    // the same number.
    for (int t = 0; t <= 100; ++t) EXPECT_EQ(TransparencyFromAlpha(AlphaFromTransparency(t)), t);
}

class ColorPaneTest : public ::testing::Test {
protected:
    // The pane is refreshed before it is shown, and the final Take drains whatever the refresh and
    // showing posted.
    void SetUp() override {
        TestApplication();
        // Face is an opaque white-to-0xFF0000FF gradient at angle 45; the third fill has equal
        // colours with alpha 0xC0, which later shows as 16, 32, 48 and 25 percent.
        link.textFill.SetAll(Fill(0xFFFFFFFF, 0xFF0000FF, 45), Fill(0xFF000000, 0x80000000),
                             Fill(0xC0102030, 0xC0102030));
        pane.Refresh();
        ShowActive(&pane);
        link.Take();
    }

    // Fields 40031 to 40033 hold red, green and blue and 40034 the transparency, as the typed
    // values and expected colours below show.
    CNumEdit* Field(int id) { return Control<CNumEdit>(&pane, id); }
    void Click(int id) { QTest::mouseClick(Control<QPushButton>(&pane, id), Qt::LeftButton); }
    // Drains the link and reads the fill at index fill from the last record, which must be a
    // WM_USER_TEXT_FILL; on an empty queue it returns a default ColorSet after the failed
    // expectation, so back() is never reached.
    ColorSet Posted(int fill) {
        const auto posted = link.Take();
        EXPECT_FALSE(posted.empty());
        if (posted.empty()) return {};
        EXPECT_EQ(posted.back().message, WM_USER_TEXT_FILL);
        return std::any_cast<const CColorAttr&>(posted.back().record).GetColorSet(fill);
    }

    // Declared before the pane, so members are built in this order and the application exists when
    // the pane is constructed.
    QApplication& app = TestApplication();
    FakeViewLink link;
    CTextColorPane pane{nullptr};
};

TEST_F(ColorPaneTest, FiftyPercentRedOnBothColoursGivesAlpha0x80) {
    // Choosing both posts on its own; the Take discards that so Posted reads the result of the
    // typing.
    Click(CColorPane::kBothColoursId);
    link.Take();
    TypeInto(Field(40031), "255");
    TypeInto(Field(40032), "0");
    TypeInto(Field(40033), "0");
    // 50 percent is alpha 128 (0x80), giving 0x80FF0000 on both colours.
    TypeInto(Field(40034), "50");
    const ColorSet face = Posted(0);
    EXPECT_EQ(face.color1, 0x80FF0000u);
    EXPECT_EQ(face.color2, 0x80FF0000u);
}

TEST_F(ColorPaneTest, AFillWithAlpha0xC0ShowsTwentyFivePercent) {
    // The shadow fill 0xC0102030 splits into alpha 0xC0 (25 percent) and channels 0x10, 0x20, 0x30
    // (16, 32, 48).
    Click(CColorPane::kShadowId);
    EXPECT_EQ(Field(40034)->text(), "25");
    EXPECT_EQ(Field(40031)->text(), "16");
    EXPECT_EQ(Field(40032)->text(), "32");
    EXPECT_EQ(Field(40033)->text(), "48");
    // Equal colours: the choice becomes both.
    EXPECT_EQ(pane.GetChoice(), CColorPane::kBoth);
}

TEST_F(ColorPaneTest, BothCopiesTheColourThatWasChosen) {
    // The face is a gradient, so the choice is the first colour.
    EXPECT_EQ(pane.GetChoice(), CColorPane::kFirst);
    Click(CColorPane::kSecondColourId);
    // The second colour 0xFF0000FF shows blue 255 in field 40033.
    EXPECT_EQ(Field(40033)->text(), "255");
    Click(CColorPane::kBothColoursId);
    ColorSet face = Posted(0);
    EXPECT_EQ(face.color1, 0xFF0000FFu);
    EXPECT_EQ(face.color2, 0xFF0000FFu);

    // Changes the link's face behind the pane's back; Refresh is what makes the pane pick up the
    // new gradient.
    link.textFill.GetColorSet(0) = Fill(0xFF112233, 0xFF445566);
    pane.Refresh();
    Click(CColorPane::kFirstColourId);
    Click(CColorPane::kBothColoursId);
    face = Posted(0);
    EXPECT_EQ(face.color1, 0xFF112233u);
    EXPECT_EQ(face.color2, 0xFF112233u);
}

TEST_F(ColorPaneTest, TheTextureSwatchRemovesATextureWithoutADialog) {
    // The path does not exist, so removing the texture must not depend on loading it.
    link.textFill.GetColorSet(0) = Fill(0xFF000000, 0xFF000000, 0, "/no/such/stone.tga");
    pane.Refresh();
    ASSERT_TRUE(pane.GetAttr().GetColorSet(0).HasTexture());
    QTest::mouseClick(pane.TextureSwatch(), Qt::LeftButton);
    EXPECT_FALSE(Posted(0).HasTexture());
    EXPECT_FALSE(pane.TextureSwatch()->GetColorSet().HasTexture());
}

TEST_F(ColorPaneTest, TheTextureChooserPreviewsThePictureAndTakesItsFolder) {
    TempFolder textures;
    const fs::path stone = textures.Path() / "stone.bmp";
    ASSERT_TRUE(WriteFlatPicture(stone, 30, 20, 0xFF0000FFu));
    // A start folder distinct from the temp folder shows that the dialog opens in g_textureDir.
    g_textureDir = "/";
    bool shown = false;
    QString started;
    // WhenModal runs the callback once the chooser is up: it records the start folder, moves to
    // the temp folder, checks the preview of the picked file's centre, then accepts.
    const auto chooser = WhenModal<CPreviewFileDialog>([&](CPreviewFileDialog* dialog) {
        started = dialog->directory().absolutePath();
        dialog->setDirectory(QString::fromStdString(textures.Path().string()));
        shown = dynamic_cast<CPicturePreviewer*>(dialog->GetPreviewer()) &&
                ClickFileIn(dialog, QStringLiteral("stone.bmp")) &&
                PreviewCentre(dialog) == QColor(0, 0, 255);
        static_cast<QDialog*>(dialog)->accept();
    });
    QTest::mouseClick(pane.TextureSwatch(), Qt::LeftButton);
    EXPECT_EQ(started, QStringLiteral("/"));
    EXPECT_TRUE(shown);
    // Accepting posts the file's path in the face fill and remembers its folder in g_textureDir
    // for the next chooser.
    EXPECT_EQ(fs::path(Posted(0).GetPath()), stone);
    EXPECT_EQ(g_textureDir, textures.Path());
}

TEST_F(ColorPaneTest, AFillDroppedOnTheBorderSwatchLeavesTheFaceFieldsAlone) {
    const QString red = Field(40031)->text(), transparency = Field(40034)->text();
    // Both colours 0x4000FF00 and opaque white differ from the face, so any leak into the face
    // fields would show.
    EXPECT_TRUE(DropOn(pane.FillSwatch(CColorAttr::kBorder), Bytes(Fill(0x4000FF00, 0x4000FF00))));
    // Delivers events queued for the pane, so the drop's effects are applied before the checks.
    QCoreApplication::sendPostedEvents(&pane);
    EXPECT_EQ(Posted(CColorAttr::kBorder).color1, 0x4000FF00u);
    EXPECT_EQ(pane.GetAttr().GetColorSet(CColorAttr::kFace).color1, 0xFFFFFFFFu);
    EXPECT_EQ(Field(40031)->text(), red);
    EXPECT_EQ(Field(40034)->text(), transparency);
}

TEST_F(ColorPaneTest, ARecordOfAnotherSizeOrWithAnOpenPathIsRefused) {
    const QByteArray good = Bytes(Fill(0xFF00FF00, 0xFF00FF00));
    QByteArray open = good;
    // Writes 'a' over kPathSize bytes from offset 8, so that span has no zero byte while the size
    // stays 272.
    std::memset(open.data() + 8, 'a', ColorSet::kPathSize);
    // One byte short, one byte long, the open path and an empty record must each be refused with
    // nothing posted and the face unchanged.
    for (const QByteArray& bad : {good.left(271), good + QByteArray(1, '\0'), open, QByteArray()}) {
        EXPECT_FALSE(DropOn(pane.FillSwatch(0), bad)) << bad.size();
        QCoreApplication::sendPostedEvents(&pane);
        EXPECT_TRUE(link.Take().empty());
        EXPECT_EQ(pane.GetAttr().GetColorSet(0).color1, 0xFFFFFFFFu);
    }
    // The unedited record is accepted, so each refusal above comes from its single edit.
    EXPECT_TRUE(ReadDroppedFill(good).has_value());
    // Data of another kind is not even offered to the swatch.
    QMimeData text;
    text.setText("red");
    // A drag carrying only text is offered to the swatch's drag-enter handling, which must leave
    // the event unaccepted.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pane.FillSwatch(0), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(ColorPaneTest, ASwatchDraggedOntoAnotherGivesItsFill) {
    // A move of 5 pixels either way starts no drag; 6 does, giving the 272-byte record in both
    // directions.
    EXPECT_TRUE(DragFrom(pane.FillSwatch(0), 5).isEmpty());
    EXPECT_TRUE(DragFrom(pane.FillSwatch(0), -5).isEmpty());
    const QByteArray record = DragFrom(pane.FillSwatch(0), 6);
    EXPECT_EQ(record.size(), 272);
    EXPECT_EQ(DragFrom(pane.FillSwatch(0), -6), record);
    // Dragging alone changes nothing, so no message is posted.
    EXPECT_TRUE(link.Take().empty());
    // Dropping the face record on swatch 2 posts it as the shadow: white, 0xFF0000FF and angle 45,
    // the fixture's face.
    EXPECT_TRUE(DropOn(pane.FillSwatch(2), record));
    QCoreApplication::sendPostedEvents(&pane);
    const ColorSet shadow = Posted(CColorAttr::kShadow);
    EXPECT_EQ(shadow.color1, 0xFFFFFFFFu);
    EXPECT_EQ(shadow.color2, 0xFF0000FFu);
    EXPECT_EQ(shadow.angle, 45);
    EXPECT_TRUE(pane.FillSwatch(2)->GetColorSet().IsEqual(pane.GetAttr().GetColorSet(0)));
}

TEST_F(ColorPaneTest, FiveStepsOfThePaletteComeBackToTheFirst) {
    CPaletteButton* palette = pane.PaletteButton();
    QWidget* up = Control<QWidget>(&pane, CColorPane::kPaletteUpDownId)->findChild<QWidget*>("up");
    QWidget* down =
        Control<QWidget>(&pane, CColorPane::kPaletteUpDownId)->findChild<QWidget*>("down");
    // Up steps through five palettes and wraps, e.g. the fifth click gives 5 % 5 = 0.
    for (int i = 1; i <= 5; ++i) {
        QTest::mouseClick(up, Qt::LeftButton);
        EXPECT_EQ(palette->GetPaletteIndex(), i % 5);
    }
    // Down from 0 wraps to 4, and four more downs return to 0.
    QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_EQ(palette->GetPaletteIndex(), 4);
    for (int i = 0; i < 4; ++i) QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_EQ(palette->GetPaletteIndex(), 0);
}

TEST_F(ColorPaneTest, APaletteCellGivesItsColourWithTheTransparencyShown) {
    TypeInto(Field(40034), "50");
    link.Take();
    CPaletteButton* palette = pane.PaletteButton();
    // Cell 70: column 6, row 1.
    const QRect cell = CPaletteButton::CellRect(70, palette->width(), palette->height());
    QTest::mouseClick(palette, Qt::LeftButton, Qt::NoModifier, cell.center());
    // The picked colour is the palette entry made opaque, while the posted fill keeps its RGB with
    // alpha 0x80 from the 50 percent typed.
    EXPECT_EQ(palette->GetPickedColour(), g_palettes[0][70] | 0xFF000000u);
    EXPECT_EQ(Posted(0).color1, (g_palettes[0][70] & 0xFFFFFF) | 0x80000000u);
    // Picking a cell leaves the transparency field as typed.
    EXPECT_EQ(Field(40034)->text(), "50");
}

TEST(Palettes, CellsCoverTheButtonWithoutGaps) {
    const int w = 269, h = 44;
    int area = 0;
    // Summing the areas of all kPaletteSize cells for a 269 by 44 button must give exactly w * h.
    for (int i = 0; i < kPaletteSize; ++i) area += CPaletteButton::CellRect(i, w, h).width() *
                                                   CPaletteButton::CellRect(i, w, h).height();
    EXPECT_EQ(area, w * h);
    EXPECT_EQ(CPaletteButton::CellRect(255, w, h).bottomRight(), QPoint(w - 1, h - 1));
    // Palette entries carry no alpha byte; alpha comes from the transparency field.
    for (const Palette& p : g_palettes)
        for (uint32_t c : p) EXPECT_EQ(c >> 24, 0u);
    EXPECT_EQ(g_palettes[0][0], 0x00FF0000u);
    EXPECT_EQ(g_palettes[1][255], 0x00FFFFFFu);
}

TEST(ShapeColorPane, ATransparencyTypedWithAPictureCurrentAlsoSetsThePicture) {
    TestApplication();
    FakeViewLink link;
    CPage page;
    CImageObject picture(&page);
    link.currentObject = &picture;
    link.pictureTransparency = 30;
    CShapeColorPane pane(nullptr);
    pane.Refresh();
    // LoadTransparency reads the current picture's transparency (30) into field 40034.
    pane.LoadTransparency();
    ShowActive(&pane);
    EXPECT_EQ(Control<CNumEdit>(&pane, 40034)->text(), "30");
    // Typing 60 sets the picture's transparency directly and still posts a WM_USER_SHAPE_FILL.
    TypeInto(Control<CNumEdit>(&pane, 40034), "60");
    EXPECT_EQ(picture.GetTransparency(), 60);
    const auto posted = link.Take();
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.back().message, WM_USER_SHAPE_FILL);
}

}  // namespace
