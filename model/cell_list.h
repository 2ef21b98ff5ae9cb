// The cells of a text in reading order. The list owns its cells and links them through
// themselves; a position stays valid until its own cell is erased, as in a linked list.
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>

#include "model/cell_link.h"
#include "model/char_cell.h"

class CellList {
public:
    // A const list still hands out cells that can change: the list's constness is its order.
    class iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = CCharCell;
        using difference_type = std::ptrdiff_t;
        using pointer = CCharCell*;
        using reference = CCharCell&;

        iterator() = default;
        CCharCell& operator*() const { return *static_cast<CCharCell*>(m_link); }
        CCharCell* operator->() const { return static_cast<CCharCell*>(m_link); }
        iterator& operator++() {
            m_link = m_link->m_next;
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            m_link = m_link->m_next;
            return before;
        }
        iterator& operator--() {
            m_link = m_link->m_prev;
            return *this;
        }
        iterator operator--(int) {
            iterator before = *this;
            m_link = m_link->m_prev;
            return before;
        }
        bool operator==(const iterator&) const = default;

    private:
        friend class CellList;
        explicit iterator(CellLink* link) : m_link(link) {}
        CellLink* m_link = nullptr;
    };

    CellList() = default;
    ~CellList() { clear(); }
    CellList(const CellList&) = delete;
    CellList& operator=(const CellList&) = delete;
    // Takes the other's cells; positions in them stay valid and now belong to this list.
    CellList(CellList&& other) noexcept { splice(end(), other); }
    CellList& operator=(CellList&& other) noexcept {
        if (this != &other) {
            clear();
            splice(end(), other);
        }
        return *this;
    }

    iterator begin() const { return iterator(m_end.m_next); }
    iterator end() const { return iterator(const_cast<CellLink*>(&m_end)); }
    bool empty() const { return m_size == 0; }
    size_t size() const { return m_size; }
    CCharCell& front() const { return *begin(); }
    CCharCell& back() const { return *iterator(m_end.m_prev); }

    // Puts the cell before pos and returns its position.
    iterator insert(iterator pos, std::unique_ptr<CCharCell> cell) {
        CellLink* link = cell.release();
        Link(link, pos.m_link);
        ++m_size;
        return iterator(link);
    }
    void push_back(std::unique_ptr<CCharCell> cell) { insert(end(), std::move(cell)); }
    // Deletes the cell at pos; returns the position after it.
    iterator erase(iterator pos) {
        CellLink* next = pos.m_link->m_next;
        Unlink(pos.m_link);
        --m_size;
        delete static_cast<CCharCell*>(pos.m_link);
        return iterator(next);
    }
    iterator erase(iterator first, iterator last) {
        while (first != last) first = erase(first);
        return last;
    }
    void clear() { erase(begin(), end()); }
    // Moves all of other's cells before pos.
    void splice(iterator pos, CellList& other) {
        if (other.empty()) return;
        CellLink* first = other.m_end.m_next;
        CellLink* last = other.m_end.m_prev;
        other.m_end.m_next = other.m_end.m_prev = &other.m_end;
        CellLink* at = pos.m_link;
        first->m_prev = at->m_prev;
        last->m_next = at;
        at->m_prev->m_next = first;
        at->m_prev = last;
        m_size += other.m_size;
        other.m_size = 0;
    }

private:
    static void Link(CellLink* link, CellLink* before) {
        link->m_next = before;
        link->m_prev = before->m_prev;
        before->m_prev->m_next = link;
        before->m_prev = link;
    }
    static void Unlink(CellLink* link) {
        link->m_prev->m_next = link->m_next;
        link->m_next->m_prev = link->m_prev;
    }

    CellLink m_end;  // before the first cell and after the last
    size_t m_size = 0;
};
