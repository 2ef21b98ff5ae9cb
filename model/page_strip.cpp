// Preparing a page for playout: roll and crawl strips rendered into run-length coded files
// of the instance's temporary folder and kept while the page's stamp is unchanged, and the
// full frame of cut and typing pages.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "devices/frame_geometry.h"
#include "devices/working_folders.h"
#include "model/page.h"
#include "model/prepared_frames.h"
#include "model/strip_file.h"
#include "platform/atomic_file.h"
#include "platform/file.h"
#include "platform/file_exception.h"
#include "render/render_canvas.h"
#include "render/run_length_encoder.h"

namespace fs = std::filesystem;
using platform::FileException;

namespace {

constexpr const char* kTypeWords[] = {"Cut", "Roll", "Crawl", "Reveal"};

bool IsStripType(int type) {
    return type == PAGE_ROLL || type == PAGE_CRAWL;
}

// Pixels in one strip line: a roll line is a frame row, a crawl line a frame column.
int StripLineLength(int type) {
    return type == PAGE_ROLL ? g_frameSize.cx : g_frameSize.cy;
}

// Lines and frames are read straight from the target image, so it must hold a frame.
void RequireFrameCanvas(const CRenderCanvas& canvas) {
    const CSize size = canvas.GetImage(0).GetSize();
    if (size.cx < g_frameSize.cx || size.cy < g_frameSize.cy)
        throw std::invalid_argument("render canvas smaller than the frame");
}

// Codes lines into a block and hands it to the file when it is large; a write that fails
// throws the file's exception, so a full disk never passes for a written strip.
class StripLineWriter final : public CRunLengthEncoder {
public:
    explicit StripLineWriter(platform::ByteStream& file) : CRunLengthEncoder(4), m_file(file) {
        m_block.reserve(kBlockBytes + MaxCodedLength(g_frameSize.cx + g_frameSize.cy, 4));
    }
    void WriteLine(const DWORD* pixels, int count) {
        if (!EncodeRow(pixels, count)) throw FileException(FileException::generic, EIO, {});
    }
    // Writes what is still held.
    void Close() { Hand(); }

protected:
    int Write(const void* data, size_t length) override {
        const auto* bytes = static_cast<const uint8_t*>(data);
        m_block.insert(m_block.end(), bytes, bytes + length);
        if (m_block.size() >= kBlockBytes) Hand();
        return 1;
    }

private:
    static constexpr size_t kBlockBytes = 256 * 1024;

    void Hand() {
        if (m_block.empty()) return;
        m_written += m_block.size();
        // A strip the loader would refuse is not worth the disk.
        if (m_written > kMaxStripFileBytes) throw FileException(FileException::diskFull, EFBIG, {});
        m_file.Write(m_block.data(), m_block.size());
        m_block.clear();
    }

    platform::ByteStream& m_file;
    std::vector<uint8_t> m_block;
    uint64_t m_written = 0;
};

// Reads exactly n bytes; false at the end of the file.
bool ReadExactly(platform::File& file, void* dst, size_t n) {
    auto* out = static_cast<uint8_t*>(dst);
    while (n > 0) {
        const size_t got = file.Read(out, n);
        if (got == 0) return false;
        out += got;
        n -= got;
    }
    return true;
}

// Opens a strip file for reading; false when there is none.
bool OpenStripFile(platform::File& file, const fs::path& path) {
    try {
        file.Open(path, platform::File::Mode::Read);
    } catch (const FileException& e) {
        if (e.cause() == FileException::fileNotFound) return false;
        throw;
    }
    return true;
}

// The header of the page's own strip: its stamp, and a line count that the file's length
// can hold. False for a missing, short or foreign file.
bool ReadOwnHeader(const CPage& page, platform::File& file, StripHeader& header) {
    const uint64_t size = file.Size();
    if (size < kStripHeaderBytes || size > kMaxStripFileBytes) return false;
    uint8_t bytes[kStripHeaderBytes];
    if (!ReadExactly(file, bytes, sizeof bytes)) return false;
    header = ParseStripHeader(bytes);
    return header.stampTime == page.GetStampTime() &&
           header.stampCounter == page.GetStampCounter() &&
           StripLengthFits(header.lines, StripLineLength(page.GetEffect().type),
                           size - kStripHeaderBytes);
}

// Whether the file looks like the page's current strip (its header only: reusing a strip
// costs one small read). Only the stamp counts: a reused strip shows its clocks as they
// stood when it was rendered, and a picture file changed on disk since goes unnoticed.
bool StripFileIsCurrent(const CPage& page, const fs::path& path) {
    platform::File file;
    StripHeader header;
    try {
        return OpenStripFile(file, path) && ReadOwnHeader(page, file, header);
    } catch (const FileException&) {
        return false;  // unreadable: rendered again, and the write reports what is wrong
    }
}

// The strip goes to a temporary file that takes the cache's name only when complete, so a
// failed or interrupted write never leaves a file that carries the page's stamp.
void WriteStripFile(CPage& page, CRenderCanvas& canvas, const fs::path& path) {
    try {
        platform::AtomicFile file(path);
        for (int32_t field : {page.GetStampTime(), page.GetStampCounter()})
            file.Write(Int32Bytes(field).data(), 4);
        page.RenderStrip(canvas, file);
        file.Commit();
    } catch (...) {
        std::error_code ec;
        fs::remove(path, ec);  // whatever was there is stale
        throw;
    }
}

// Loads the page's strip from its file: false when it is missing, foreign or not whole.
bool LoadStripFile(const CPage& page, const fs::path& path, PreparedFrames& out) {
    platform::File file;
    StripHeader header;
    if (!OpenStripFile(file, path) || !ReadOwnHeader(page, file, header)) return false;
    const size_t coded = static_cast<size_t>(file.Size() - kStripHeaderBytes);
    auto code = std::make_unique<uint8_t[]>(coded > 0 ? coded : 1);
    if (!ReadExactly(file, code.get(), coded) ||
        !StripCodeIsWhole(code.get(), coded, header.lines, StripLineLength(page.GetEffect().type)))
        return false;
    out.pixels = std::move(code);
    out.bytes = coded;
    out.lines = header.lines;
    return true;
}

// A cut page without its clocks, a typing page without its text, as one bottom-up frame.
void RenderFullFrame(CPage& page, CRenderCanvas& canvas, PreparedFrames& out) {
    RequireFrameCanvas(canvas);
    CArgbSurface& target = canvas.GetImage(0);
    target.SetOrigin(g_pageOrigin, false);
    target.ClearDirtyRect();
    target.AddDirtyRect(g_frameRect);
    target.SetClip(g_frameRect);
    target.FillRect(g_frameRect, 0);
    page.SetRevealCursor(nullptr);
    page.Render(canvas, page.GetEffect().type == PAGE_CUT ? RENDER_NO_CLOCKS : RENDER_REVEAL);
    const int width = g_frameSize.cx, height = g_frameSize.cy;
    const size_t rowBytes = static_cast<size_t>(width) * sizeof(DWORD);
    out.bytes = rowBytes * static_cast<size_t>(height);
    out.pixels = std::make_unique<uint8_t[]>(out.bytes > 0 ? out.bytes : 1);
    uint8_t* dst = out.pixels.get();
    for (int y = height - 1; y >= 0; --y, dst += rowBytes)
        std::memcpy(dst, target.PixelAddress(0, y), rowBytes);
    out.lines = height;
}

}  // namespace

fs::path CPage::GetStripCachePath(int index) const {
    const int type = m_effect.type;
    const char* word = type >= 0 && type <= PAGE_REVEAL ? kTypeWords[type] : kTypeWords[0];
    return g_tempDir / (std::to_string(index) + "." + word);
}

void CPage::UpdateStripCache(CRenderCanvas& canvas, int index) {
    if (IsStripType(m_effect.type)) {
        const fs::path path = GetStripCachePath(index);
        if (!StripFileIsCurrent(*this, path)) WriteStripFile(*this, canvas, path);
    } else {
        CheckExternalFiles(false);
        EnsureMeasured();
    }
    m_prepared = true;
}

void CPage::RenderStrip(CRenderCanvas& canvas, platform::ByteStream& file) {
    if (!IsStripType(m_effect.type)) return;
    CheckExternalFiles(false);
    EnsureMeasured();
    RequireFrameCanvas(canvas);
    const bool roll = m_effect.type == PAGE_ROLL;
    const CRect objects = GetObjectsRect();
    // Content above or left of the origin is not part of the strip.
    const int lines = std::max(0, roll ? objects.bottom : objects.right);
    file.Write(Int32Bytes(lines).data(), 4);

    StripLineWriter writer(file);
    std::vector<DWORD> column(roll ? 0 : static_cast<size_t>(g_frameSize.cy));
    CArgbSurface& target = canvas.GetImage(0);
    CRect window;
    // One render per frame-sized window, not per line.
    for (int i = 0; i < lines; ++i) {
        const CPoint p = roll ? CPoint(0, i) : CPoint(i, 0);
        if (i == 0 || !window.PtInRect(p)) {
            window = CRect(p, g_frameSize);
            target.SetOrigin(p, false);
            target.SetClip(window);
            target.ClearDirtyRect();
            target.AddDirtyRect(window);
            target.FillRect(window, 0);
            Render(canvas, RENDER_ALL);
        }
        if (roll) {
            writer.WriteLine(target.PixelAddress(0, i), g_frameSize.cx);
        } else {
            target.ReadColumn(column.data(), i);
            writer.WriteLine(column.data(), g_frameSize.cy);
        }
    }
    writer.Close();
}

int CPage::PrepareFrames(CRenderCanvas& canvas, int index, PreparedFrames& out) {
    out.Reset();
    try {
        const int type = m_effect.type;
        if (IsStripType(type)) {
            // Loading checks all that the cache update would (the stamp first), so a
            // current strip is opened and read once.
            const fs::path path = GetStripCachePath(index);
            if (!LoadStripFile(*this, path, out)) {
                // Missing, stale, damaged or cut short: rendered (once more).
                WriteStripFile(*this, canvas, path);
                if (!LoadStripFile(*this, path, out))
                    throw FileException(FileException::invalidFile, 0, path.string());
            }
            m_prepared = true;
        } else {
            if (!m_prepared) UpdateStripCache(canvas, index);
            if (type == PAGE_CUT || type == PAGE_REVEAL) RenderFullFrame(*this, canvas, out);
        }
        return out.lines;
    } catch (...) {
        out.Reset();
        throw;
    }
}
