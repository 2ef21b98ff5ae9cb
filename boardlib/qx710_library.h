// The board library's per-process state behind its exports: the table of this process's
// open boards, the current board and the table shared with other processes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "boardlib/qx710_board.h"
#include "boardlib/qx710_shared_table.h"

class CQX710Library {
public:
    CQX710Library() = default;
    ~CQX710Library();  // closes what is still open (saving each board's settings)
    CQX710Library(const CQX710Library&) = delete;
    CQX710Library& operator=(const CQX710Library&) = delete;

    int32_t Open(int32_t index, int32_t openFlag);
    int32_t Close(int32_t index);
    int32_t Select(int32_t index);
    int32_t BoardCount();
    CQX710Board* Current() const { return m_current; }
    CQX710Board* At(int index) const;

private:
    std::array<std::unique_ptr<CQX710Board>, qx710::kMaxBoards> m_boards;
    CQX710Board* m_current = nullptr;
    QX710SharedTable m_shared;
};
