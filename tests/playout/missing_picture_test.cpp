// A picture whose file is missing airs as nothing, whichever way its page reaches the output:
// the strips and frames the operator's thread renders before any run has started, and the
// preview of the page that airs next.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "model/image_object.h"
#include "model/strip_file.h"
#include "platform/byte_stream.h"
#include "playback_fixture.h"
#include "playout/automation_stage.h"
#include "render/argb_surface.h"
#include "render/render_canvas.h"
#include "render/run_length_decoder.h"

namespace {

constexpr CRect kPicture(70, 10, 150, 70);
constexpr CRect kShape(10, 80, 60, 110);
constexpr DWORD kShapeColour = 0xFF2080C0u;

// Every page pixel as it airs.
using PixelAt = std::function<DWORD(int x, int y)>;

class MissingPictureTest : public PlaybackTest {
protected:
    // A page of the type with a shape, to show it was rendered, and a picture whose file is
    // gone (the operator kept the object).
    std::unique_ptr<CPage> Page(int type) {
        CPageEffect effect;
        effect.ChangeType(type);
        auto page = SolidShapePage(kShapeColour, kShape, effect);
        auto* picture = new CImageObject(page.get(), kPicture.TopLeft());
        page->InsertObject(picture);
        picture->SetFile((m_temp.Path() / "gone.tga").string());
        picture->SetFrame(CRect(CPoint(0, 0), kPicture.Size()));
        picture->RecalcBounds();
        return page;
    }

    // The shape in its colour, and nothing where the picture lies.
    static void ExpectAired(const PixelAt& at) {
        EXPECT_EQ(at(kShape.left + 5, kShape.top + 5), kShapeColour);
        int drawn = 0;
        for (int y = kPicture.top; y < kPicture.bottom; ++y)
            for (int x = kPicture.left; x < kPicture.right; ++x) drawn += at(x, y) != 0;
        EXPECT_EQ(drawn, 0) << "pixels drawn in the missing picture's place";
    }
};

// The roll strip the on-air bar and the remote control have built before the run starts.
TEST_F(MissingPictureTest, RollStripBuiltBeforeTheRun) {
    ASSERT_TRUE(LoadRun(m_playback, {Page(PAGE_ROLL).get()}));
    m_playback.UpdateStripCaches(0, 0);

    std::ifstream in(m_temp.Path() / "0.Roll", std::ios::binary);
    const std::vector<uint8_t> file(std::istreambuf_iterator<char>(in), {});
    ASSERT_GT(file.size(), kStripHeaderBytes);
    uint8_t head[kStripHeaderBytes];
    std::copy_n(file.begin(), kStripHeaderBytes, head);
    const int lines = ParseStripHeader(head).lines;
    ASSERT_EQ(lines, kShape.bottom);
    platform::MemoryView code(file.data() + kStripHeaderBytes, file.size() - kStripHeaderBytes);
    CRunLengthFileReader reader(4, code.Size(), code);
    std::vector<DWORD> rows(static_cast<size_t>(lines) * kWidth);
    for (int y = 0; y < lines; ++y) ASSERT_TRUE(reader.Decode(&rows[y * kWidth], kWidth));
    ExpectAired([&](int x, int y) { return rows[static_cast<size_t>(y) * kWidth + x]; });
}

// The cut page the remote control prepares and takes on the operator's thread.
TEST_F(MissingPictureTest, CutFramePreparedOnTheOperatorsThread) {
    ASSERT_TRUE(LoadRun(m_playback, {Page(PAGE_CUT).get()}));
    TransitionOutput out;
    out.device = m_device.get();
    out.frame = CSize(kWidth, kHeight);
    CTransitionEngine engine(out);
    CRenderCanvas canvas(g_frameSize, g_canvasMargin);
    CPlayoutStage stage(m_playback, 1, engine, canvas, nullptr, {[](int64_t) {}, [] {}});
    stage.PreparePage(0);
    stage.TakeIn(0, true);
    ExpectAired([&](int x, int y) { return m_device->At(x, y); });
}

// The preview of the page that airs next.
TEST_F(MissingPictureTest, PreviewOfTheNextPage) {
    const auto page = Page(PAGE_CUT);
    m_playback.RenderPreview(page.get());
    const CArgbSurface* image = m_playback.GetPreviewImage();
    ASSERT_NE(image, nullptr);
    ExpectAired([&](int x, int y) { return image->GetPixel(CPoint(x, y)); });
}

}  // namespace
