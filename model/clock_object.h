// Clocks and counters: text objects whose text comes from a picture format (time of day) or
// a counter format (elapsed seconds up or down), ticked once a second on air. The resident
// clock stays on air across later pages.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "model/clock_format.h"
#include "model/text_object.h"

class CClockObject : public CTextObject {
public:
    // Ticks until then when no limit is set.
    static constexpr int32_t kNoLimit = 0x0FFFFFFF;

    explicit CClockObject(CPage* page);
    CClockObject(CPage* page, CPoint point, int mode, std::string format, int32_t limit,
                 int32_t start, int32_t end);

    // The text record, then mode and format (version 11 on; a preset number before),
    // limit, start and end.
    void Serialize(platform::FwArchive& ar) override;
    int GetType() const override { return OBJ_CLOCK; }
    CPageObject* Clone(CPage* page) const override;
    void CopyFrom(const CClockObject& other);

    int32_t GetLimit() const { return m_limit == 0 ? kNoLimit : m_limit; }
    // The text of the time or of the elapsed seconds, drawn into the canvas; nothing
    // changes once a limit is reached.
    void Tick(CRenderCanvas& canvas, const std::tm& time, int64_t elapsedSeconds);
    // The resident clock: the time's text drawn without a visibility test.
    void DrawTimeDirect(CRenderCanvas& canvas, const std::tm& time);

    static std::string FormatPicture(std::string_view format, const std::tm& time) {
        return FormatClockPicture(format, time);
    }
    static std::string FormatCounter(std::string_view format, int64_t elapsed, int64_t start,
                                     int64_t end) {
        return FormatClockCounter(format, elapsed, start, end);
    }

    void Activate() override;
    void UpdateCaret() override;
    // A clock's text is not typed.
    void OnChar(unsigned, unsigned, unsigned) override {}
    void OnKeyDown(unsigned, unsigned, unsigned) override {}

    int GetMode() const { return m_mode; }
    const std::string& GetFormat() const { return m_format; }
    int32_t GetStart() const { return m_start; }
    int32_t GetEnd() const { return m_end; }

protected:
    // The current local time.
    static std::tm Now();

private:
    int32_t m_mode = CLOCK_TIME;
    std::string m_format;
    int32_t m_limit = 0;
    int32_t m_start = 0;
    int32_t m_end = 0;
};

class CResidentClockObject : public CClockObject {
public:
    explicit CResidentClockObject(CPage* page) : CClockObject(page) {}
    CResidentClockObject(CPage* page, CPoint point, std::string format)
        : CClockObject(page, point, CLOCK_TIME, std::move(format), 0, 0, 0) {}

    int GetType() const override { return OBJ_RESIDENT_CLOCK; }
    CPageObject* Clone(CPage* page) const override;
};
