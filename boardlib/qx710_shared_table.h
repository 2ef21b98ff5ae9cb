// What every process that uses the board library shares: which boards are open somewhere
// and the board count taken by the first caller. Open flags are byte locks of a file in the
// runtime folder, so a test-and-set is one call and a process that dies frees its boards.
// Each library instance holds a shared lock while loaded; the first one to load clears the
// count that earlier instances left behind.
#pragma once

#include <array>
#include <filesystem>
#include <functional>

#include "boardlib/qx710_codes.h"

class QX710SharedTable {
public:
    QX710SharedTable();
    ~QX710SharedTable();
    QX710SharedTable(const QX710SharedTable&) = delete;
    QX710SharedTable& operator=(const QX710SharedTable&) = delete;

    // Takes the open flag of a board index; false when some process (or another instance
    // of the library) holds it.
    bool Claim(int index);
    void Release(int index);
    // The shared board count; the first caller's counter fills it.
    int Count(const std::function<int()>& counter);

private:
    std::filesystem::path m_countFile;
    int m_fd = -1;
    std::array<bool, qx710::kMaxBoards> m_local{};  // when the runtime folder is unusable
};
