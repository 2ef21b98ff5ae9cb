/*
 * Queues kept cell masks as owed copies. A hash map from each place to its latest entry keeps one
 * live entry per place. Replaced entries are nulled and compacted away once they outnumber the
 * live ones. WriteInto replays the live entries in order and then resets everything.
 */
#include "render/owed_mask_writes.h"

#include "render/cell_paint_cache.h"

size_t OwedMaskWrites::PlaceHash::operator()(const Place& p) const {
    // Mixes the written bits and the six coordinates with a multiplicative step; equal places hash
    // equal, as the map needs.
    uint64_t h = p.written;
    for (const int v : {p.at.x, p.at.y, p.area.left, p.area.top, p.area.right, p.area.bottom})
        h = h * 0x9E3779B97F4A7C15ull + static_cast<uint32_t>(v);
    return static_cast<size_t>(h ^ (h >> 29));
}

void OwedMaskWrites::Add(std::shared_ptr<const CellMasks> masks, CPoint at) {
    const Place place{at, masks->area, masks->written};
    // m_owed counts distinct places, which is the number of live entries; a repeated place keeps
    // the count and nulls its earlier entry.
    const auto [it, added] = m_latest.try_emplace(place, m_writes.size());
    if (added) {
        ++m_owed;
    } else {
        // Same bytes of the same masks: the earlier copy would be overwritten unseen.
        m_writes[it->second].masks.reset();
        it->second = m_writes.size();
    }
    m_writes.push_back(Write{std::move(masks), at});
    // Compaction runs when the entries reach twice the live count plus 64; with 10 owed places
    // that happens at 84 entries.
    if (m_writes.size() >= 2 * m_owed + 64) Compact();
}

void OwedMaskWrites::Compact() {
    std::vector<Write> kept;
    kept.reserve(m_owed);
    for (Write& w : m_writes) {
        if (!w.masks) continue;
        // Indices shift as the nulled entries drop out, so each kept place's map entry is pointed
        // at its new position.
        m_latest[Place{w.at, w.masks->area, w.masks->written}] = kept.size();
        kept.push_back(std::move(w));
    }
    m_writes = std::move(kept);
}

void OwedMaskWrites::WriteInto(std::span<CCoverageMask> masks, CPoint origin) {
    // Oldest first, so where places overlap without being equal, the later copy wins.
    for (const Write& w : m_writes)
        if (w.masks) w.masks->Restore(masks, w.at + origin);
    m_writes.clear();
    // Clearing the map with the list leaves no index pointing into the emptied vector.
    m_latest.clear();
    m_owed = 0;
}
