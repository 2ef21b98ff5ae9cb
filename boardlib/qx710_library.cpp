/*
 * Tracks up to kMaxBoards boards for this process. Open claims the index in the table shared with
 * other processes before it constructs the board, and it releases that claim on each failure.
 * Close clears the current pointer if it points at the board, then destroys the board and releases
 * the claim.
 */
#include "boardlib/qx710_library.h"

#include <new>

#include "boardlib/qx710_codes.h"

CQX710Library::~CQX710Library() {
    m_current = nullptr;
    for (int i = 0; i < qx710::kMaxBoards; ++i) Close(i);
}

CQX710Board* CQX710Library::At(int index) const {
    return index >= 0 && index < qx710::kMaxBoards ? m_boards[index].get() : nullptr;
}

int32_t CQX710Library::Open(int32_t index, int32_t openFlag) {
    // The unsigned cast makes negative indices fail too.
    if (static_cast<uint32_t>(index) >= qx710::kMaxBoards) return QX710_ERR_REFUSED;
    if (m_boards[index] || !m_shared.Claim(index)) return QX710_ERR_BUSY;
    try {
        m_boards[index] = std::make_unique<CQX710Board>(index, openFlag);
    } catch (const std::bad_alloc&) {
        m_shared.Release(index);
        return QX710_ERR_NO_MEMORY;
    }
    if (!m_boards[index]->IsOpened()) {
        m_boards[index].reset();
        m_shared.Release(index);
        return QX710_ERR_NOT_OPENED;
    }
    // The first board opened becomes current until Select changes it.
    if (!m_current) m_current = m_boards[index].get();
    return 0;
}

int32_t CQX710Library::Close(int32_t index) {
    if (static_cast<uint32_t>(index) >= qx710::kMaxBoards) return QX710_ERR_REFUSED;
    if (!m_boards[index]) return QX710_ERR_NO_BOARD;
    if (m_current == m_boards[index].get()) m_current = nullptr;
    m_boards[index].reset();
    m_shared.Release(index);
    return 0;
}

int32_t CQX710Library::Select(int32_t index) {
    if (static_cast<uint32_t>(index) >= qx710::kMaxBoards) return QX710_ERR_REFUSED;
    m_current = m_boards[index].get();
    return 0;
}

int32_t CQX710Library::BoardCount() {
    return m_shared.Count(QX710CountBoards);
}
