/*
 * Implements the clock text objects. Construction sets an initial text, and Serialize stores or
 * reads the clock fields after the text record. Tick and DrawTimeDirect rebuild the text through
 * the clock_format functions and draw it. Clone and CopyFrom copy all five clock fields, and the
 * caret is hidden on activation and whenever the caret is updated.
 */
#include "model/clock_object.h"

#include "platform/local_clock.h"

#include "model/doc_version.h"
#include "model/editor_hooks.h"
#include "platform/fw_archive.h"
#include "render/render_canvas.h"

namespace {

// Documents before this version hold a preset number instead of mode and format.
constexpr int kClockFormatVersion = 11;
// Longest format a record may hold; the dialogs make far shorter ones.
constexpr size_t kMaxFormatLength = 255;

}  // namespace

CClockObject::CClockObject(CPage* page) : CTextObject(page) {}

CClockObject::CClockObject(CPage* page, CPoint point, int mode, std::string format, int32_t limit,
                           int32_t start, int32_t end)
    : CTextObject(page, point),
      m_mode(mode),
      m_format(std::move(format)),
      m_limit(limit),
      m_start(start),
      m_end(end) {
    // A new counter shows the text for zero seconds from zero, not from m_start, until its first
    // tick.
    SetText(m_mode == CLOCK_COUNTER ? FormatCounter(m_format, 0, 0, 0)
                                    : FormatPicture(m_format, Now()));
    SetFlags(OBJ_PLACED);
}

void CClockObject::Serialize(platform::FwArchive& ar) {
    CTextObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteInt(m_mode);
        ar.WriteString(m_format);
        ar.WriteInt(m_limit);
        ar.WriteInt(m_start);
        ar.WriteInt(m_end);
        return;
    }
    int32_t mode;
    std::string format;
    if (DocVersionOf(ar) >= kClockFormatVersion) {
        // Any stored mode other than the counter value reads as a time of day.
        mode = ar.ReadInt() == CLOCK_COUNTER ? CLOCK_COUNTER : CLOCK_TIME;
        format = ar.ReadString(kMaxFormatLength);
    } else {
        ClockPreset preset = ClockPresetOf(ar.ReadInt());
        mode = preset.mode;
        format = std::move(preset.format);
    }
    const int32_t limit = ar.ReadInt();
    const int32_t start = ar.ReadInt();
    const int32_t end = ar.ReadInt();
    // Fields are assigned only after every read, so a read that throws partway leaves the clock
    // settings as they were.
    m_mode = mode;
    m_format = std::move(format);
    m_limit = limit;
    m_start = start;
    m_end = end;
}

CPageObject* CClockObject::Clone(CPage* page) const {
    auto* copy = new CClockObject(page);
    copy->CopyFrom(*this);
    return copy;
}

// Overridden so a copy of the resident clock keeps its own type instead of becoming a plain clock.
CPageObject* CResidentClockObject::Clone(CPage* page) const {
    auto* copy = new CResidentClockObject(page);
    copy->CopyFrom(*this);
    return copy;
}

void CClockObject::CopyFrom(const CClockObject& other) {
    CTextObject::CopyFrom(other);
    m_mode = other.m_mode;
    m_format = other.m_format;
    m_limit = other.m_limit;
    m_start = other.m_start;
    m_end = other.m_end;
}

void CClockObject::Tick(CRenderCanvas& canvas, const std::tm& time, int64_t elapsedSeconds) {
    // A limit of 0 means none. With limit 60, ticks at 0..59 seconds redraw, and from 60 on the
    // last text stays.
    if (m_limit != 0 && elapsedSeconds >= m_limit) return;
    SetText(m_mode == CLOCK_COUNTER ? FormatCounter(m_format, elapsedSeconds, m_start, m_end)
                                    : FormatPicture(m_format, time));
    Draw(canvas);
}

void CClockObject::DrawTimeDirect(CRenderCanvas& canvas, const std::tm& time) {
    // Uses the picture format whatever m_mode holds.
    SetText(FormatPicture(m_format, time));
    // The object's whole page frame goes into the dirty area of image 0 ahead of the draw.
    canvas.GetImage(0).AddDirtyRect(PageFrame());
    Draw(canvas);
}

void CClockObject::Activate() {
    CTextObject::Activate();
    if (IPageView* view = GetView()) view->HideTextCaret();
}

void CClockObject::UpdateCaret() {
    if (IPageView* view = GetView()) view->HideTextCaret();
}

std::tm CClockObject::Now() {
    return LocalClock::System().Now();
}
