// Shared by the font tests: the committed test face and a device of a chosen standard.
#pragma once

#include <string>

#include "devices/frame_buffer.h"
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

class FakeDevice : public CFrameBuffer {
public:
    explicit FakeDevice(int standard) { m_nStandard = standard; }
    int Open(int, int) override { return 1; }
    int Close() override { return 1; }
    int StartOutput() override { return 1; }
    void StopOutput() override {}
    int WaitVSync() override { return 1; }
    void ResetVSync() override {}
    int GetStatus() override { return 0; }
    int SyncOnce() override { return 1; }
    void SetDisplayStart(int, int) override {}
    void CopyRect(int, int, int, int, int, int) override {}
    void CopyRectAlt(int, int, int, int, int, int) override {}
    void WriteRect(int, int, int, int, int, int, int, const DWORD*) override {}
};

}  // namespace fonttest
