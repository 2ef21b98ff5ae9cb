// A picture whose file is missing shows its "No File" box in the editor, and nothing in its
// place on the board: neither by the snap-on nor while live output copies the view there.
#include "model/image_object.h"
#include "onair_fixture.h"

namespace {

constexpr CRect kPicture(400, 250, 600, 400);  // clear of the page's shape

class MissingPictureOnAirTest : public OnAirTest {
protected:
    void TearDown() override {
        g_sysState.bLiveOutput = 0;
        OnAirTest::TearDown();
    }
    // The operator kept the picture when its file could not be found.
    void AddMissingPicture() {
        CPage* page = m_view->GetCurrentPage();
        auto* picture = new CImageObject(page, kPicture.TopLeft());
        page->InsertObject(picture);
        picture->SetFile((m_temp.Path() / "gone.tga").string());
        picture->SetFrame(CRect(CPoint(0, 0), kPicture.Size()));
        picture->RecalcBounds();
    }
    // Pixels drawn where the picture lies.
    template <class PixelAt>
    static int DrawnInPicture(PixelAt at) {
        int n = 0;
        for (int y = kPicture.top; y < kPicture.bottom; ++y)
            for (int x = kPicture.left; x < kPicture.right; ++x) n += at(x, y) != 0;
        return n;
    }
    int DrawnInView() {
        const CArgbSurface& image = m_view->GetCanvas().GetImage(0);
        return DrawnInPicture([&](int x, int y) { return image.GetPixel(CPoint(x, y)); });
    }
    static int DrawnOnAir(const std::vector<uint32_t>& frame) {
        return DrawnInPicture([&](int x, int y) { return At(frame, x, y); });
    }
};

TEST_F(MissingPictureOnAirTest, TheEditorShowsTheBoxAndTheBoardNever) {
    const int kArea = kPicture.Width() * kPicture.Height();
    MakeDocument(1, {}, {});
    AddMissingPicture();
    m_view->RedrawAll();
    EXPECT_GT(DrawnInView(), kArea / 2) << "the editor shows the box";

    Click(ID_RUN_SNAP_ON);
    const std::vector<uint32_t> snapped = OnAirFrame();
    ExpectPageOnAir(snapped, PageColour(0));
    EXPECT_EQ(DrawnOnAir(snapped), 0) << "the snap-on";
    EXPECT_GT(DrawnInView(), kArea / 2) << "the editor keeps it";

    // Live output on, as the Video Preview command turns it on: the view's own renders
    // then go to the board.
    g_sysState.bLiveOutput = 1;
    g_appContext.TakeToOutput();
    m_view->RedrawAll();
    const std::vector<uint32_t> live = OnAirFrame();
    ExpectPageOnAir(live, PageColour(0));
    EXPECT_EQ(DrawnOnAir(live), 0) << "live output";

    // Off again: the editor shows the box again, and the board is left alone.
    g_sysState.bLiveOutput = 0;
    m_view->RedrawAll();
    EXPECT_GT(DrawnInView(), kArea / 2);
    EXPECT_EQ(DrawnOnAir(OnAirFrame()), 0);
}

}  // namespace
