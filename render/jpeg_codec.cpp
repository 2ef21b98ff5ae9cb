// libjpeg reports errors by calling error_exit, which must not return; it jumps back to the
// setjmp of the step in progress. Each step is a function whose frame holds only plain data,
// so the jump skips no destructor.
#include "render/jpeg_codec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jerror.h>
#include <jpeglib.h>

#include "render/kit_pixel_format.h"
#include "render/picture_limits.h"

namespace {

// `mgr` must stay the first member, because ErrorExit casts the error manager pointer it receives
// back to the whole struct.
struct JumpingErrors {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
    // Jumps to the setjmp of the step in progress. Returning instead would let libjpeg carry on
    // after a fatal error.
    std::longjmp(reinterpret_cast<JumpingErrors*>(cinfo->err)->jump, 1);
}

// Warnings are tolerated, except a cut-short file: its missing part would show as grey.
void EmitMessage(j_common_ptr cinfo, int level) {
    // Level -1 is a warning; higher levels are trace messages and are ignored. JWRN_JPEG_EOF is
    // libjpeg's premature end-of-file warning.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) ErrorExit(cinfo);
}

// Prevents libjpeg from printing messages to stderr.
void SilentOutput(j_common_ptr) {}

void InstallErrors(JumpingErrors& errors) {
    // jpeg_std_error fills in every default first, so only the three overridden handlers differ
    // from it.
    jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = ErrorExit;
    errors.mgr.emit_message = EmitMessage;
    errors.mgr.output_message = SilentOutput;
}

class Decompressor {
public:
    explicit Decompressor(std::span<const uint8_t> file) {
        // The error manager is attached before jpeg_create_decompress, because creation can
        // already report errors through it.
        InstallErrors(m_errors);
        m_info.err = &m_errors.mgr;
        jpeg_create_decompress(&m_info);
        // The memory source reads the caller's bytes directly, so `file` must outlive this object.
        jpeg_mem_src(&m_info, file.data(), static_cast<unsigned long>(file.size()));
    }
    // Destroying frees libjpeg's memory even after a step was left by a jump.
    ~Decompressor() { jpeg_destroy_decompress(&m_info); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    bool ReadHeader() {
        // setjmp returns nonzero when ErrorExit jumps back. Each step sets its own jump point
        // because a buffer saved in a frame that has returned cannot be jumped to.
        if (setjmp(m_errors.jump)) return false;
        if (jpeg_read_header(&m_info, TRUE) != JPEG_HEADER_OK) return false;
        // Dimensions are checked before any bitmap is allocated for them.
        return PictureSizeAllowed(m_info.image_width, m_info.image_height);
    }

    int Width() const { return static_cast<int>(m_info.image_width); }
    int Height() const { return static_cast<int>(m_info.image_height); }
    bool IsGrey() const { return m_info.jpeg_color_space == JCS_GRAYSCALE; }
    bool IsCmyk() const {
        return m_info.jpeg_color_space == JCS_CMYK || m_info.jpeg_color_space == JCS_YCCK;
    }

    // Rows top to bottom into `bitmap` (32 bits, already the picture's size).
    bool Decode(KitBitmap& bitmap) {
        if (setjmp(m_errors.jump)) return false;
        const bool cmyk = IsCmyk();
        // JCS_EXT_BGRA writes B, G, R and 255 per pixel, which is 0xAARRGGBB in little-endian
        // words. CMYK and YCCK are read as raw CMYK and converted row by row below.
        m_info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
        jpeg_start_decompress(&m_info);
        // The bitmap was sized from the header at four bytes per pixel. Any other output shape
        // would not fit its rows.
        if (m_info.output_width != m_info.image_width ||
            m_info.output_height != m_info.image_height || m_info.output_components != 4)
            return false;
        while (m_info.output_scanline < m_info.output_height) {
            // output_scanline is the index of the next row to decode, so row i lands in bitmap row
            // i.
            JSAMPROW row = bitmap.Row(static_cast<int>(m_info.output_scanline));
            if (jpeg_read_scanlines(&m_info, &row, 1) != 1) return false;
            if (cmyk) CmykToArgb(row, Width(), m_info.saw_Adobe_marker);
        }
        jpeg_finish_decompress(&m_info);
        return true;
    }

private:
    // Adobe writes CMYK inverted (255 = no ink); then r = c * k / 255, else
    // r = (255 - c) * (255 - k) / 255, likewise g from m and b from y.
    static void CmykToArgb(uint8_t* p, int width, bool inverted) {
        for (int x = 0; x < width; ++x, p += 4) {
            uint32_t c = p[0], m = p[1], y = p[2], k = p[3];
            // Example without the Adobe marker: full cyan, c=255 m=0 y=0 k=0, becomes c=0 m=255
            // y=255 k=255. That gives blue 255, green 255 and red 0, which is cyan.
            if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
            p[0] = static_cast<uint8_t>(y * k / 255);
            p[1] = static_cast<uint8_t>(m * k / 255);
            p[2] = static_cast<uint8_t>(c * k / 255);
            p[3] = 255;
        }
    }

    JumpingErrors m_errors;
    jpeg_decompress_struct m_info{};
};

class Compressor {
public:
    Compressor() {
        InstallErrors(m_errors);
        m_info.err = &m_errors.mgr;
        jpeg_create_compress(&m_info);
    }
    ~Compressor() {
        jpeg_destroy_compress(&m_info);
        // jpeg_mem_dest allocates its buffer with malloc, so std::free releases it.
        std::free(m_buffer);
    }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    // `rows` is the picture as 0xAARRGGBB, top row first.
    bool Encode(const uint32_t* rows, int width, int height) {
        if (setjmp(m_errors.jump)) return false;
        jpeg_mem_dest(&m_info, &m_buffer, &m_size);
        m_info.image_width = static_cast<JDIMENSION>(width);
        m_info.image_height = static_cast<JDIMENSION>(height);
        m_info.input_components = 4;
        // JCS_EXT_BGRX reads the B, G and R bytes of each 0xAARRGGBB word and skips the fourth
        // byte, so alpha is dropped.
        m_info.in_color_space = JCS_EXT_BGRX;
        // jpeg_set_defaults depends on in_color_space, so the colour space must be set before this
        // call.
        jpeg_set_defaults(&m_info);
        // TRUE limits the quantisation tables to baseline-compatible values.
        jpeg_set_quality(&m_info, kJpegSaveQuality, TRUE);
        for (int i = 0; i < m_info.num_components; ++i)
            m_info.comp_info[i].h_samp_factor = m_info.comp_info[i].v_samp_factor = 1;
        jpeg_start_compress(&m_info, TRUE);
        while (m_info.next_scanline < m_info.image_height) {
            auto row = reinterpret_cast<JSAMPROW>(
                const_cast<uint32_t*>(rows + size_t(m_info.next_scanline) * width));
            jpeg_write_scanlines(&m_info, &row, 1);
        }
        jpeg_finish_compress(&m_info);
        return true;
    }

    // m_buffer and m_size hold the finished file only after jpeg_finish_compress, so this is only
    // meaningful after Encode returned true.
    std::vector<uint8_t> Bytes() const { return {m_buffer, m_buffer + m_size}; }

private:
    JumpingErrors m_errors;
    jpeg_compress_struct m_info{};
    unsigned char* m_buffer = nullptr;
    unsigned long m_size = 0;
};

}  // namespace

std::optional<PictureInfo> ReadJpegInfo(std::span<const uint8_t> file) {
    // Requires the SOI marker followed by the start of another marker, which is stricter than
    // ProbePicture's two-byte test.
    if (file.size() < 3 || file[0] != 0xFF || file[1] != 0xD8 || file[2] != 0xFF)
        return std::nullopt;
    Decompressor jpeg(file);
    if (!jpeg.ReadHeader()) return std::nullopt;
    return PictureInfo{PictureFormat::Jpeg, jpeg.Width(), jpeg.Height(), jpeg.IsGrey() ? 8 : 24,
                       false};
}

bool DecodeJpeg(std::span<const uint8_t> file, KitBitmap& out) {
    out.Free();
    if (file.size() < 3 || file[0] != 0xFF || file[1] != 0xD8 || file[2] != 0xFF) return false;
    Decompressor jpeg(file);
    if (!jpeg.ReadHeader()) return false;
    KitBitmap bitmap;
    // Decodes into a local bitmap and moves it into `out` only on success, so `out`, freed above,
    // stays empty on failure.
    if (!bitmap.Create(jpeg.Width(), jpeg.Height(), 32) || !jpeg.Decode(bitmap)) return false;
    out = std::move(bitmap);
    return true;
}

std::vector<uint8_t> EncodeJpeg(const KitBitmap& bitmap) {
    if (bitmap.IsEmpty()) return {};
    const int w = bitmap.Width(), h = bitmap.Height();
    std::vector<uint32_t> rows(size_t(w) * h);
    for (int i = 0; i < h; ++i)
        UnpackKitRow(bitmap.Row(bitmap.IsBottomUp() ? h - 1 - i : i), bitmap.BitsPerPixel(), w,
                     rows.data() + size_t(i) * w);
    Compressor jpeg;
    if (!jpeg.Encode(rows.data(), w, h)) return {};
    return jpeg.Bytes();
}
