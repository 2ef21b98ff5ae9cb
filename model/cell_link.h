// The links by which a text's cells hang in their list, kept in the cells themselves: a text
// is one allocation per cell, and walking it touches only the cells.
#pragma once

class CellLink {
protected:
    CellLink() = default;
    ~CellLink() = default;
    CellLink(const CellLink&) = delete;
    CellLink& operator=(const CellLink&) = delete;

private:
    friend class CellList;
    CellLink* m_prev = this;
    CellLink* m_next = this;
};
