// The capture board's side of the driver stand-in: its device paths, handles and control
// codes, and access to the simulated capture boards for tests.
#pragma once

#include <memory>
#include <string>

#include "platform/drivers/capture_board_sim.h"
#include "platform/drivers/driver_api.h"

namespace platform::drivers {

// The index-th configured capture board (made on first use); null when there is none.
std::shared_ptr<SimCaptureBoard> SimCaptureBoardAt(int index);
int SimCaptureBoardCount();

// Called by the driver core.
void ResetCaptureBoards();
bool IsCaptureDevicePath(const std::string& path);
bool IsCaptureHandle(Handle handle);
int CaptureInterfaceCount();
std::string CaptureInterfacePath(int index);
Handle OpenCaptureDevice(const std::string& path);
bool CloseCaptureDevice(Handle handle);
bool CaptureDeviceControl(Handle device, uint32_t code, const void* in, uint32_t inLength, void* out,
                          uint32_t outLength, uint32_t* returned);
RegisterPort* FindCaptureRegisterPort(const void* registers);
int CaptureHandleCount();

}  // namespace platform::drivers
