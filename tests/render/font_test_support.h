// Shared by the font tests: the committed test face and a device of a chosen standard.
#pragma once

#include <string>

#include "devices/frame_buffer.h"
#include "support/stub_frame_buffer.h"
#include "render/font_list.h"
#include "render/installed_faces.h"

namespace fonttest {

// NanumSquare Regular (SIL Open Font License), Latin and every Hangul syllable.
inline std::string TestFontPath() {
    return std::string(TOVIK_TEST_DATA_DIR) + "/fonts/NanumSquareR.ttf";
}

// A list holding only the committed face; it is also the default face.
inline FontList& TestFontList() {
    static const InstalledFace face = FaceFromFile(TestFontPath());
    static FontList list({face}, face.Name());
    return list;
}

class FakeDevice : public StubFrameBuffer {
public:
    explicit FakeDevice(int standard) { m_nStandard = standard; }
};

}  // namespace fonttest
