/*
 * Loads a whole text file into memory as CP949 and serves it line by line to the page importers.
 * Open or OpenBytes converts the bytes and rewinds, ReadLine advances a byte position through the
 * text, and HasMore tells when it is used up. Close resets, FrameCanvas lends a render canvas for
 * thumbnails, and ImportMarkerOf classifies a trimmed line.
 */
#include "model/text_import.h"

#include <system_error>

#include "devices/frame_geometry.h"
#include "model/text_encoding.h"
#include "platform/cp949.h"
#include "platform/file.h"
#include "platform/file_exception.h"
#include "render/render_canvas.h"

CTextImportReader::CTextImportReader() = default;
CTextImportReader::CTextImportReader(CRenderCanvas& frameCanvas) : m_canvas(&frameCanvas) {}
CTextImportReader::~CTextImportReader() = default;

bool CTextImportReader::Open(const std::filesystem::path& path) {
    // Closing first leaves nothing open whenever a later step fails.
    Close();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    try {
        platform::File file(path, platform::File::Mode::Read);
        const uint64_t size = file.Size();
        // The size is checked before the buffer is allocated, and a short read counts as failure
        // too.
        if (size > kMaxFileBytes) return false;
        std::string bytes(size, '\0');
        if (file.Read(bytes.data(), bytes.size()) != bytes.size()) return false;
        OpenBytes(std::move(bytes));
    } catch (const platform::FileException&) {
        return false;
    }
    return true;
}

void CTextImportReader::OpenBytes(std::string bytes) {
    m_text = TextToCp949(bytes);
    m_pos = 0;
    m_open = true;
}

void CTextImportReader::Close() {
    m_text.clear();
    m_pos = 0;
    m_open = false;
}

const std::string& CTextImportReader::ReadLine() {
    m_strLine.clear();
    while (m_pos < m_text.size()) {
        const auto b = static_cast<uint8_t>(m_text[m_pos]);
        if (b == '\n') {
            ++m_pos;
            break;
        }
        // A long line is cut before a character, never between its two bytes.
        const size_t n = platform::cp949::CharLength(m_text, m_pos);
        // The cut leaves m_pos on the character, so the next call starts with it: 999 bytes plus a
        // two-byte character would make 1001, so the line stops at 999.
        if (m_strLine.size() + n > kMaxLineBytes) break;
        // A carriage return falls below 32 and is dropped, so CRLF lines read like LF lines.
        if (b >= 32 || (b & 0x80)) m_strLine.append(m_text, m_pos, n);
        m_pos += n;
    }
    return m_strLine;
}

CRenderCanvas& CTextImportReader::FrameCanvas() {
    // Only a reader built without a caller's canvas gets here; the canvas it makes lives as long
    // as the reader.
    if (!m_canvas) {
        m_ownCanvas = std::make_unique<CRenderCanvas>(g_frameSize, g_canvasMargin);
        m_canvas = m_ownCanvas.get();
    }
    return *m_canvas;
}

ImportMarker ImportMarkerOf(const std::string& line) {
    if (line.size() != 2) return ImportMarker::none;
    if (line == "//") return ImportMarker::pageEnd;
    if (line == "<<") return ImportMarker::left;
    if (line == ">>") return ImportMarker::right;
    if (line == "<>") return ImportMarker::center;
    if (line == "&&") return ImportMarker::centerBlock;
    return ImportMarker::none;
}
