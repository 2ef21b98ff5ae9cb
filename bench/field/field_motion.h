// What the fields of a roll or crawl showed: the strip's lines (or columns) are coded in
// their pixels, so each scanned-out field tells the position it shows. A field whose
// samples disagree showed part of a move (the beam overtook the scroll's copy); between two
// whole fields the position must have moved one step a field, and every step short of that
// is a lost field.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/drivers/scan_out_ring.h"

namespace fieldbench {

// Strip line (or column) i: every pixel carries its number.
inline uint32_t StripPixel(int i) {
    return 0xFF000000u | static_cast<uint32_t>(i);
}

class FieldMotion {
public:
    // `roll`: lines move up; else columns move left. `step`: lines or columns a field.
    FieldMotion(bool roll, int step) : m_roll(roll), m_step(step) {}

    void Look(const platform::drivers::ScanOut& field);
    // Over the fields between the first and the last move seen.
    uint64_t Fields() const { return m_lastField - m_firstField; }
    uint64_t LostFields() const;
    uint64_t StillFields() const { return m_still; }    // no move, next to a whole field
    uint64_t DoubleMoves() const { return m_doubles; }  // two steps in one field
    uint64_t PartMoveFields() const { return m_partMoves; }
    uint64_t RecordedFields() const { return m_recorded; }

private:
    // The strip position a field shows, -1 when nothing of the strip is there yet, -2 when
    // its samples disagree.
    int Position(const platform::drivers::ScanOut& field) const;

    const bool m_roll;
    const int m_step;
    bool m_moving = false;
    uint64_t m_lastWholeField = 0;
    int m_lastPosition = -1;
    uint64_t m_firstField = 0, m_lastField = 0;
    int m_firstPosition = 0, m_lastMovePosition = 0;
    uint64_t m_pendingStill = 0;
    uint64_t m_still = 0, m_doubles = 0, m_partMoves = 0, m_recorded = 0;
};

}  // namespace fieldbench
