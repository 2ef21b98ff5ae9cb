#include "render/glyph_cache.h"

size_t GlyphKeyHash::operator()(const GlyphKey& k) const {
    uint64_t h = k.face;
    h = h * 0x9E3779B97F4A7C15ull + static_cast<uint32_t>(k.height);
    h = h * 0x9E3779B97F4A7C15ull + static_cast<uint32_t>(k.stretch);
    h = h * 0x9E3779B97F4A7C15ull +
        (k.code | (k.bold ? 0x10000u : 0u) | (k.italic ? 0x20000u : 0u));
    return static_cast<size_t>(h ^ (h >> 29));
}

std::shared_ptr<const RenderedGlyph> GlyphCache::Find(const GlyphKey& key) {
    const auto it = m_map.find(key);
    if (it == m_map.end()) return nullptr;
    m_lru.splice(m_lru.begin(), m_lru, it->second);
    return it->second->glyph;
}

void GlyphCache::Insert(const GlyphKey& key, std::shared_ptr<const RenderedGlyph> glyph) {
    const size_t cost = Cost(*glyph);
    if (cost > m_budget) return;
    if (const auto it = m_map.find(key); it != m_map.end()) {
        m_bytes -= Cost(*it->second->glyph);
        m_lru.erase(it->second);
        m_map.erase(it);
    }
    while (m_bytes + cost > m_budget && !m_lru.empty()) {
        const Slot& oldest = m_lru.back();
        m_bytes -= Cost(*oldest.glyph);
        m_map.erase(oldest.key);
        m_lru.pop_back();
    }
    m_lru.push_front(Slot{key, std::move(glyph)});
    m_map.emplace(key, m_lru.begin());
    m_bytes += cost;
}

void GlyphCache::Clear() {
    m_map.clear();
    m_lru.clear();
    m_bytes = 0;
}
