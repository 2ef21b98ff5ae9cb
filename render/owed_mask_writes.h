// Kept cell masks that a cell painted straight from the cache instead of copying them into the
// canvas masks first. The copies are owed, not skipped: whatever reads the canvas masks later
// (a cell built there, whose growth reads neighbours past its work area) finds them as if
// every cell had been built in them. They are made in order when a mask is next asked for; a
// copy that a later one to the same place overwrites whole is dropped, so a page redrawn from
// the cache owes one copy per cell, however many frames it is drawn.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/geometry.h"

class CCoverageMask;
struct CellMasks;

class OwedMaskWrites {
public:
    // Beyond this many copies owed, they are made at once: memory stays bounded when the
    // places keep changing.
    static constexpr size_t kMaxOwed = 4096;

    bool IsEmpty() const { return m_owed == 0; }
    size_t GetCount() const { return m_owed; }
    // `at`: the pen relative to the masks' top-left byte, so that a later origin moves it along.
    void Add(std::shared_ptr<const CellMasks> masks, CPoint at);
    // Makes every copy owed, oldest first, into masks whose top-left byte is at `origin`.
    void WriteInto(std::span<CCoverageMask> masks, CPoint origin);

private:
    struct Place {
        CPoint at;
        CRect area;
        unsigned written = 0;
        bool operator==(const Place&) const = default;
    };
    struct PlaceHash {
        size_t operator()(const Place& p) const;
    };
    struct Write {
        std::shared_ptr<const CellMasks> masks;  // null: overwritten by a later write
        CPoint at;
    };
    void Compact();

    std::vector<Write> m_writes;
    std::unordered_map<Place, size_t, PlaceHash> m_latest;  // place -> its write
    size_t m_owed = 0;
};
