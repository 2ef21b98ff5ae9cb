// Start-up against boards that one process at a time can open: each board is a named lock,
// held by the device that opened it, so that two processes of the test compete for them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/startup/start_up.h"
#include "devices/fake_devices.h"
#include "platform/named_lock.h"

inline std::string BoardLockName(int board) {
    return "Tovik test board " + std::to_string(board);
}

class LockedBoardDevice : public FakeBoardDevice {
public:
    LockedBoardDevice(std::set<int> boards, FakeBoardLog* log)
        : FakeBoardDevice("CTrimova", std::move(boards), log) {}
    ~LockedBoardDevice() override {
        if (m_bOpened) Close();
    }
    int Open(int board, int reserved) override {
        auto lock = std::make_unique<platform::NamedLock>(BoardLockName(board));
        if (!lock->TryLock() || !FakeBoardDevice::Open(board, reserved)) return 0;
        m_lock = std::move(lock);
        return 1;
    }
    int Close() override {
        m_lock.reset();
        return FakeBoardDevice::Close();
    }

private:
    std::unique_ptr<platform::NamedLock> m_lock;
};

// Board types by index: "out" (an output board) or "preview" (the NTSC preview type).
inline BoardCensus LockedBoardCensus(const std::vector<std::string>& boards) {
    BoardCensus census;
    for (int i = 0; i < static_cast<int>(boards.size()); ++i) {
        BoardCensusEntry entry;
        entry.opened = !platform::NamedLock::IsHeldElsewhere(BoardLockName(i));
        entry.type = boards[i] == "preview" ? kPreviewBoardType : 0;
        census.boards.push_back(entry);
    }
    return census;
}

// Services over those boards; the board dialog answers with the first board offered by a
// fresh census, or cancels.
inline StartUpServices LockedBoardServices(const std::vector<std::string>& boards, bool pickFirst,
                                           const std::filesystem::path& home, FakeBoardLog* log) {
    std::set<int> all;
    for (int i = 0; i < static_cast<int>(boards.size()); ++i) all.insert(i);
    StartUpServices services;
    services.census = [boards] { return LockedBoardCensus(boards); };
    services.chooseBoard = [boards, pickFirst]() -> std::optional<int> {
        const std::vector<int> offered = LockedBoardCensus(boards).OutputBoards();
        if (!pickFirst || offered.empty()) return std::nullopt;
        return offered.front();
    };
    services.probe = DefaultDeviceProbe();
    services.probe[0].create = [all, log] { return std::make_unique<LockedBoardDevice>(all, log); };
    services.programFolder = home;
    services.exePath = home / "MiravelltoneTovik";
    return services;
}
