// Plain text becoming pages of text objects: the reader that the Insert Text File command,
// the text conversion and scripture insertion fill, and that CPage::ImportText and
// CVexalDoc::InsertTextPages consume. Marker lines break pages ("//") and choose the
// placement of the lines after them ("<<" left, ">>" right, "<>" centred, "&&" a centred
// block of left-aligned lines).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/geometry.h"
#include "render/char_attr.h"
#include "render/color_attr.h"

class CRenderCanvas;

// Placement of the text object being filled.
enum TextImportMode : int32_t {
    IMPORT_LEFT = 0,
    IMPORT_RIGHT = 1,
    IMPORT_CENTER = 2,
    IMPORT_CENTER_BLOCK = 3,
};

class CTextImportReader {
public:
    // Larger files are refused: they would never fit a document.
    static constexpr uint64_t kMaxFileBytes = 64u << 20;
    // A longer line is cut into pieces of at most this many bytes, each a line of its own:
    // a file without line feeds would otherwise become one endless line.
    static constexpr size_t kMaxLineBytes = 1000;
    // Roll pages: a text object holding more lines than this is finished before the next.
    static constexpr int kRollObjectLines = 10;
    // The bottom margin the callers give roll pages.
    static constexpr int kRollBottom = 32000;

    CTextImportReader();
    // Thumbnails are rendered on the caller's frame-size canvas, which outlives the reader:
    // a caller importing again and again keeps one canvas instead of making one each time.
    explicit CTextImportReader(CRenderCanvas& frameCanvas);
    ~CTextImportReader();
    CTextImportReader(const CTextImportReader&) = delete;
    CTextImportReader& operator=(const CTextImportReader&) = delete;

    // Reads the whole file and converts it to code page 949 (a byte-order mark is skipped,
    // UTF-8 and UTF-16 are converted). False, and nothing open, when it cannot be read.
    bool Open(const std::filesystem::path& path);
    // The bytes of a file as Open would have read them (tests, fuzzing).
    void OpenBytes(std::string bytes);
    bool IsOpen() const { return m_open; }
    void Close();
    // The position is before the end of the text.
    bool HasMore() const { return m_open && m_pos < m_text.size(); }

    // Reads the next line into m_strLine and answers it: up to a line feed, which is not
    // kept; control bytes (below 32, bit 7 clear) are dropped.
    const std::string& ReadLine();

    // A frame-size render canvas for thumbnails: the caller's, else one made once per reader.
    CRenderCanvas& FrameCanvas();

    CRect m_rcMargins;  // left, top, right, bottom (right and bottom exclusive)
    int32_t m_nMode = IMPORT_LEFT;
    std::string m_strLine;
    int32_t m_nLineHeight = 0;
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_nLineCount = 0;
    CCharAttr m_charAttr;
    CColorAttr m_fillSet;

private:
    std::string m_text;
    size_t m_pos = 0;
    bool m_open = false;
    std::unique_ptr<CRenderCanvas> m_ownCanvas;
    CRenderCanvas* m_canvas = nullptr;
};

// The marker a trimmed line is, or none.
enum class ImportMarker { none, pageEnd, left, right, center, centerBlock };
ImportMarker ImportMarkerOf(const std::string& line);
