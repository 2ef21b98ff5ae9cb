/*
 * Loads an animation into memory in three checked stages: header, offset table with data block,
 * then a walk over every frame's records, and only then marks it loaded. Play decodes frames one
 * after another into the device's frame memory, one per vertical sync, feeding the cursor position
 * returned by one decode in as the start of the next frame, starting at data offset 0. In blending
 * mode the picture under the area is saved first, used by fill records and partly transparent
 * pixels, and freed after play. LoadBytes starts with Fail, so a failed load keeps no data from an
 * earlier one.
 */
#include "model/animation_file.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <thread>

#include "devices/frame_buffer.h"
#include "devices/runtime_state.h"
#include "platform/file.h"
#include "platform/file_exception.h"
#include "platform/thread_priority.h"
#include "render/byte_cursor.h"

namespace {

// The banner occupies a fixed 32-byte field; bytes past the banner text carry the version digits
// read below.
constexpr size_t kBannerField = 32;
// Header fields after the interlace flag: counts, sizes, header values, fill colour, six
// values, a 260-byte path, five values and a second path.
constexpr size_t kUnusedAfterFill = 24 + 260 + 20 + 260;
// A file larger than this is not an animation this program could hold in memory.
constexpr uintmax_t kMaxFileBytes = uintmax_t{1} << 30;

// The size is checked before reading, so an oversized file is refused without allocating for it;
// read and allocation failures both come back as false.
bool ReadFileBytes(const std::filesystem::path& path, std::vector<uint8_t>& bytes) {
    try {
        std::error_code ec;
        const uintmax_t size = std::filesystem::file_size(path, ec);
        if (ec || size > kMaxFileBytes) return false;
        bytes = platform::File::ReadAll(path);
        return true;
    } catch (const platform::FileException&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

// Only the loaded data, offsets and flag are reset; the header fields (frame count, size, fill
// colour) keep their last values.
void CAnimationFile::Fail(std::string_view why) {
    m_error = why;
    m_data.clear();
    m_data.shrink_to_fit();
    m_offsets.clear();
    m_dataSize = 0;
    m_loaded = false;
}

// Fields are read in file order but stored only after every read succeeded and the ranges hold, so
// a rejected header leaves the members untouched.
bool CAnimationFile::ReadHeader(ByteCursor& in) {
    const auto banner = in.Take(kBannerField);
    if (!in.Ok()) return false;
    // Byte 27 ends the banner string whatever it holds.
    if (std::memcmp(banner.data(), kBanner.data(), kBanner.size()) != 0) return false;
    const bool version10 = banner[28] == '1' && banner[30] == '0';
    // A "1.0" file has no interlace field: nothing is read for it, so every later field sits 4
    // bytes earlier than in other versions.
    const bool interlaced = version10 ? true : in.I32() != 0;
    const int32_t frames = in.I32();
    const int32_t width = in.I32();
    const int32_t height = in.I32();
    std::array<int32_t, 8> values{};
    // Only the first four of the eight values come from the file; the rest stay zero.
    for (int i = 0; i < 4; ++i) values[i] = in.I32();
    const auto fill = in.Take(4);
    in.Skip(kUnusedAfterFill);
    if (!in.Ok()) return false;
    if (frames < 0 || frames > kMaxFrames || width < 0 || width > kMaxWidth || height < 0 ||
        height > kMaxHeight)
        return false;
    m_bInterlaced = interlaced;
    m_nFrames = frames;
    m_nWidth = width;
    m_nHeight = height;
    m_headerValues = values;
    // Its first three bytes are red, green and blue; alpha 0.
    m_fillColor = (DWORD{fill[0]} << 16) | (DWORD{fill[1]} << 8) | DWORD{fill[2]};
    return true;
}

// Body layout: data size, frame count + 2 offsets, then the data block; 3 frames need 5 offsets,
// 20 bytes.
bool CAnimationFile::ReadBody(ByteCursor& in) {
    const uint32_t dataSize = in.U32();
    const size_t offsets = static_cast<size_t>(m_nFrames) + 2;
    // Checked before allocating, so the table never holds more entries than the file has bytes
    // for.
    if (!in.Ok() || in.Remaining() < offsets * 4) return false;
    std::vector<int32_t> table(offsets);
    for (int32_t& offset : table) offset = in.I32();
    if (dataSize > in.Remaining()) return false;
    for (int32_t offset : table)
        if (offset < 0 || static_cast<uint32_t>(offset) > dataSize) return false;
    const auto data = in.Take(dataSize);
    if (!in.Ok()) return false;
    m_offsets = std::move(table);
    m_data.assign(data.begin(), data.end());
    m_dataSize = dataSize;
    return true;
}

// Walks the frames in the same order Decode reads them: a skipped word, a record count, then the
// records. An unknown op is a single word; fill takes 16 bytes, colour 20, pixels 16 plus width x
// rows x 4 (10 x 3 gives 120).
bool CAnimationFile::CheckFrames() const {
    ByteCursor in(m_data);
    for (int frame = 0; frame < m_nFrames; ++frame) {
        in.I32();
        const int32_t records = in.I32();
        // Every record holds at least its operation word.
        if (!in.Ok() || records < 0 || uint64_t(records) * 4 > in.Remaining()) return false;
        for (int32_t r = 0; r < records; ++r) {
            const int32_t op = in.I32();
            if (!in.Ok()) return false;
            if (op != OP_FILL && op != OP_COLOR && op != OP_PIXELS) continue;
            in.I32();
            const int32_t width = in.I32();
            const int32_t rows = in.I32();
            if (!in.Ok() || width < 0 || rows < 0) return false;
            if (op == OP_COLOR) in.I32();
            if (op == OP_PIXELS) {
                // Computed in 64 bits so width x rows x 4 cannot wrap before the comparison.
                const uint64_t bytes = uint64_t(width) * uint64_t(rows) * 4;
                if (bytes > in.Remaining()) return false;
                in.Skip(static_cast<size_t>(bytes));
            }
            if (!in.Ok()) return false;
        }
    }
    return in.Ok();
}

// The whole file is read but only the header is parsed; the path is stored even when this fails,
// for Load and ReadFirstFrame.
bool CAnimationFile::Open(const std::filesystem::path& path) {
    m_path = path;
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes)) return false;
    ByteCursor in(bytes);
    return ReadHeader(in);
}

bool CAnimationFile::Load(int x, int y) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(m_path, bytes)) {
        Fail(kInvalidFile);
        return false;
    }
    return LoadBytes(bytes, x, y);
}

bool CAnimationFile::LoadBytes(std::span<const uint8_t> file, int x, int y) {
    Fail("");
    m_x = x;
    m_y = y;
    ByteCursor in(file);
    if (!ReadHeader(in) || !ReadBody(in) || !CheckFrames()) {
        Fail(kInvalidFile);
        return false;
    }
    m_loaded = true;
    return true;
}

// With source alpha 0 the background comes back unchanged; otherwise d is positive, so c + d never
// divides by zero.
DWORD CAnimationFile::BlendPixel(DWORD b, DWORD s) {
    const uint32_t as = s >> 24;
    if (as == 0) return b;
    const uint32_t ab = b >> 24;
    // c weighs the background, d the source: alpha = ab + (255 - ab) * as / 255,
    // channel = (b * c + s * d) / (c + d).
    const uint32_t c = (255 - as) * ab;
    const uint32_t d = as * 255;
    // Worked: opaque background (ab 255) and as 128 give alpha 255 and channels (cb x 127 + cs x
    // 128) / 255; a transparent background (ab 0) gives c 0, so the source channels and alpha pass
    // through.
    const uint32_t alpha = ab + (255 - ab) * as / 255;
    DWORD out = alpha << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t cb = (b >> shift) & 0xFF;
        const uint32_t cs = (s >> shift) & 0xFF;
        out |= ((cb * c + cs * d) / (c + d)) << shift;
    }
    return out;
}

size_t CAnimationFile::DecodeFrame(const Target& target, int x, int y, size_t frame,
                                   DWORD fillColor) const {
    return Decode(target, x, y, frame, fillColor, false);
}

size_t CAnimationFile::DecodeFrameOver(const Target& target, int x, int y, size_t frame) const {
    return Decode(target, x, y, frame, m_fillColor, true);
}

// The frame argument is a byte offset into the data, not a frame index.
size_t CAnimationFile::Decode(const Target& target, int x, int y, size_t frame, DWORD fillColor,
                              bool blend) const {
    // CheckFrames has bounded every record of the loaded data.
    ByteCursor in(m_data, frame);
    in.I32();
    const int32_t records = in.I32();
    const int rowStep = m_bInterlaced ? 2 : 1;
    for (int32_t r = 0; r < records && in.Ok(); ++r) {
        const int32_t op = in.I32();
        if (op != OP_FILL && op != OP_COLOR && op != OP_PIXELS) continue;
        const int32_t position = in.I32();
        // The position packs x in its low 10 bits and y above them: 10245 gives px 5, py 10; the
        // arithmetic shift keeps a negative y.
        const int px = position & 0x3FF;
        const int py = position >> 10;
        const int width = in.I32();
        const int rows = in.I32();
        const DWORD colour = op == OP_COLOR ? in.U32() : fillColor;
        const uint8_t* pixels = nullptr;
        if (op == OP_PIXELS) pixels = in.Take(size_t(width) * size_t(rows) * 4).data();
        if (!in.Ok()) break;
        // Records are clipped to the animation area and to the frame memory.
        const int first = std::max({0, -px, -(x + px)});
        const int last = std::min({width, m_nWidth - px, target.width - (x + px)});
        // Only the rows that fall inside the area are walked, however many the record claims.
        const int64_t firstRow = py < 0 ? (int64_t(-py) + rowStep - 1) / rowStep : 0;
        const int64_t endRow = std::min<int64_t>(
            rows, std::max<int64_t>(0, (int64_t(m_nHeight) - py + rowStep - 1) / rowStep));
        for (int64_t row = firstRow; row < endRow && first < last; ++row) {
            const int64_t ay = int64_t(py) + int64_t(row) * rowStep;
            const int64_t fy = y + ay;
            if (ay < 0 || ay >= m_nHeight || fy < 0 || fy >= target.lines) continue;
            DWORD* line = target.base + fy * target.pitch;
            const int64_t left = int64_t(x) + px;
            // The saved picture covers the part of the area inside the frame memory, which
            // is all that clipping leaves.
            const int64_t backRow = (ay - m_backY) * int64_t(m_backWidth) + px - m_backX;
            const uint8_t* src = pixels ? pixels + size_t(row) * size_t(width) * 4 : nullptr;
            // Plain pixel records copy a whole clipped row at once; colour, fill and blended
            // records go pixel by pixel.
            if (src && !blend && std::endian::native == std::endian::little) {
                // Stored pixels are little-endian 0xAARRGGBB: the row copies as it is.
                std::memcpy(line + left + first, src + size_t(first) * 4, size_t(last - first) * 4);
                continue;
            }
            for (int col = first; col < last; ++col) {
                DWORD value = colour;
                if (src) {
                    const uint8_t* p = src + size_t(col) * 4;
                    value = DWORD{p[0]} | DWORD{p[1]} << 8 | DWORD{p[2]} << 16 | DWORD{p[3]} << 24;
                }
                // In blend mode a fill record restores the saved picture rather than painting the
                // fill colour.
                if (blend && op == OP_FILL)
                    value = m_background[backRow + col];  // the picture that was there comes back
                else if (blend && (value >> 24) < 255)
                    value = BlendPixel(m_background[backRow + col], value);
                line[left + col] = value;
            }
        }
    }
    // Frames lie back to back, so the position after the last record starts the next frame.
    return in.Pos();
}

void CAnimationFile::Play() {
    if (g_outputDevice) Play(*g_outputDevice);
}

void CAnimationFile::Play(CFrameBuffer& device) {
    if (!m_loaded || !device.m_pFrameMemory || device.m_nPitch <= 0) return;
    const Target target{device.m_pFrameMemory, device.m_nPitch, device.m_nPitch, device.m_nLines};
    const bool blend = g_sysState.nAnimPlayMix != 0;
    if (blend) {
        // The picture under the animation area, kept for blending and for fill records: only
        // the part inside the frame memory, where records can draw.
        m_backX = std::clamp(-m_x, 0, m_nWidth);
        m_backY = std::clamp(-m_y, 0, m_nHeight);
        const int right =
            static_cast<int>(std::clamp<int64_t>(int64_t(target.width) - m_x, m_backX, m_nWidth));
        const int bottom =
            static_cast<int>(std::clamp<int64_t>(int64_t(target.lines) - m_y, m_backY, m_nHeight));
        m_backWidth = right - m_backX;
        m_background.assign(size_t(m_backWidth) * size_t(bottom - m_backY), 0);
        // An area wholly off the frame memory keeps nothing (and has no element to point at).
        for (int row = m_backY; row < bottom && m_backWidth > 0; ++row)
            std::memcpy(m_background.data() + size_t(row - m_backY) * m_backWidth,
                        target.base + (int64_t(m_y) + row) * target.pitch + m_x + m_backX,
                        size_t(m_backWidth) * sizeof(DWORD));
    }
    // The per-frame delay, kept within 0 to 1000 ms, is applied only when blending.
    const int delay = std::clamp(g_sysState.nFieldIntervalDelay, 0, 1000);
    device.StartOutput();
    {
        // The raised priority lasts only for the frame loop and ends before StopOutput.
        platform::ScopedThreadPriority priority(platform::ThreadPriority::TimeCritical);
        size_t at = 0;
        for (int frame = 0; frame < m_nFrames; ++frame) {
            if (g_sysState.bMultiInstance) std::this_thread::yield();
            // A failed vertical-sync wait ends play before the last frame.
            if (!device.WaitVSync()) break;
            if (blend) {
                if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
                at = DecodeFrameOver(target, m_x, m_y, at);
            } else {
                at = DecodeFrame(target, m_x, m_y, at, m_fillColor);
            }
        }
    }
    device.StopOutput();
    m_background.clear();
    m_background.shrink_to_fit();
}

bool CAnimationFile::ReadFirstFrame(std::vector<DWORD>& destination) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(m_path, bytes)) return false;
    return ReadFirstFrameBytes(bytes, destination);
}

bool CAnimationFile::ReadFirstFrameBytes(std::span<const uint8_t> file,
                                         std::vector<DWORD>& destination) {
    // A file with no frames has nothing to show and is refused.
    if (!LoadBytes(file, 0, 0) || m_nFrames == 0) {
        Fail(kInvalidFile);
        return false;
    }
    destination.assign(size_t(m_nWidth) * size_t(m_nHeight), 0);
    // The buffer is exactly the animation area: pitch and width both equal its width, drawn at (0,
    // 0).
    const Target target{destination.data(), m_nWidth, m_nWidth, m_nHeight};
    const size_t next = DecodeFrame(target, 0, 0, 0, m_fillColor);
    // The next frame is decoded into the same buffer as the second field.
    if (m_bInterlaced && m_nFrames > 1) DecodeFrame(target, 0, 0, next, m_fillColor);
    // Drops the loaded data and clears the error, so the object is not loaded afterwards; the
    // header fields remain.
    Fail("");
    return true;
}
