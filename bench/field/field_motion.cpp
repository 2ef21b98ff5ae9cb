#include "bench/field/field_motion.h"

namespace fieldbench {

int FieldMotion::Position(const platform::drivers::ScanOut& field) const {
    const int w = field.width, h = field.height;
    // Five places along the scroll, each on three lines across it; the last step's lines may
    // still be on their way in.
    const int extent = m_roll ? h : w;
    const int along[] = {0, extent / 4, extent / 2, extent * 3 / 4, extent - m_step - 1};
    const int across[] = {2, (m_roll ? w : h) / 2, (m_roll ? w : h) - 3};
    int position = -1;
    for (int a : along) {
        for (int c : across) {
            const int x = m_roll ? c : a, y = m_roll ? a : c;
            const uint32_t pixel = field.pixels[static_cast<size_t>(y) * w + x];
            if (pixel == 0) continue;  // the strip has not come this far
            // Frame row y shows strip line P - h + y; frame column x strip column P - w + x.
            const int shown = static_cast<int>(pixel & 0xFFFFFF) + extent - a;
            if (position >= 0 && shown != position) return -2;
            position = shown;
        }
    }
    return position;
}

void FieldMotion::Look(const platform::drivers::ScanOut& field) {
    const int position = Position(field);
    if (position == -1) return;
    ++m_recorded;
    if (position == -2) {
        ++m_partMoves;
        return;
    }
    if (m_lastPosition >= 0 && field.field > m_lastWholeField) {
        const int moved = position - m_lastPosition;
        if (moved > 0 && !m_moving) {
            m_moving = true;
            m_firstField = m_lastWholeField;
            m_firstPosition = m_lastPosition;
        }
        if (m_moving && field.field == m_lastWholeField + 1) {
            if (moved == 0) ++m_pendingStill;
            if (moved >= 2 * m_step) ++m_doubles;
        }
        if (m_moving && moved > 0) {
            // Still fields count once the motion went on after them, not after its end.
            m_still += m_pendingStill;
            m_pendingStill = 0;
            m_lastField = field.field;
            m_lastMovePosition = position;
        }
    }
    m_lastWholeField = field.field;
    m_lastPosition = position;
}

uint64_t FieldMotion::LostFields() const {
    // The last move may be short: it ends where the strip ends.
    const uint64_t moves =
        static_cast<uint64_t>((m_lastMovePosition - m_firstPosition + m_step - 1) / m_step);
    return Fields() > moves ? Fields() - moves : 0;
}

}  // namespace fieldbench
