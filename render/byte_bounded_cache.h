// A map of shared, immutable values bounded by their bytes: the least recently used go
// first when an insertion would pass the budget. Safe to share between threads.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>

// Value provides ByteCount().
template <class Key, class Hash, class Value>
class ByteBoundedCache {
public:
    explicit ByteBoundedCache(size_t budgetBytes) : m_budget(budgetBytes) {}
    ByteBoundedCache(const ByteBoundedCache&) = delete;
    ByteBoundedCache& operator=(const ByteBoundedCache&) = delete;

    // Null when absent; a hit becomes the most recently used.
    std::shared_ptr<const Value> Find(const Key& key) {
        std::lock_guard guard(m_lock);
        const auto it = m_map.find(key);
        if (it == m_map.end()) return nullptr;
        m_lru.splice(m_lru.begin(), m_lru, it->second);
        return it->second->value;
    }

    // Keeps the value unless it alone exceeds the budget; evicts the oldest to make room.
    void Insert(const Key& key, std::shared_ptr<const Value> value) {
        const size_t cost = Cost(*value);
        std::lock_guard guard(m_lock);
        if (cost > m_budget) return;
        if (const auto it = m_map.find(key); it != m_map.end()) {
            m_bytes -= Cost(*it->second->value);
            m_lru.erase(it->second);
            m_map.erase(it);
        }
        while (m_bytes + cost > m_budget && !m_lru.empty()) {
            const Slot& oldest = m_lru.back();
            m_bytes -= Cost(*oldest.value);
            m_map.erase(oldest.key);
            m_lru.pop_back();
        }
        m_lru.push_front(Slot{key, std::move(value)});
        m_map.emplace(key, m_lru.begin());
        m_bytes += cost;
    }

    void Clear() {
        std::lock_guard guard(m_lock);
        m_map.clear();
        m_lru.clear();
        m_bytes = 0;
    }

    size_t GetBytes() const {
        std::lock_guard guard(m_lock);
        return m_bytes;
    }
    size_t GetCount() const {
        std::lock_guard guard(m_lock);
        return m_map.size();
    }
    size_t GetBudget() const { return m_budget; }

private:
    struct Slot {
        Key key;
        std::shared_ptr<const Value> value;
    };
    static size_t Cost(const Value& v) { return v.ByteCount() + sizeof(Slot) + 64; }

    const size_t m_budget;
    mutable std::mutex m_lock;
    size_t m_bytes = 0;
    std::list<Slot> m_lru;  // front: most recent
    std::unordered_map<Key, typename std::list<Slot>::iterator, Hash> m_map;
};
