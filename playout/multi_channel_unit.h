// The external multi-channel mixer on a serial line: channels selected before a take, released
// after it, and a thumbnail pair of the output per channel.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/serial_line.h"
#include "playout/multi_channel_port.h"

class CFrameBuffer;

// Two bottom-up 5-5-5 RGB thumbnails, shared between the channels that show the same take.
struct CChannelThumbs {
    static constexpr int kSmallWidth = 120, kSmallHeight = 90;
    static constexpr int kLargeWidth = 200, kLargeHeight = 150;
    std::vector<uint16_t> small = std::vector<uint16_t>(kSmallWidth * kSmallHeight);
    std::vector<uint16_t> large = std::vector<uint16_t>(kLargeWidth * kLargeHeight);
};

// Scales a width x height 0xAARRGGBB frame (top row first, `pitch` pixels apart) into a
// w x h bottom-up 5-5-5 thumbnail, each block averaged over black.
void ScaleThumbnail(const uint32_t* frame, int width, int height, int pitch, int w, int h,
                    uint16_t* out);

class CMultiChannelUnit final : public IMultiChannelUnit {
public:
    static constexpr int kMaxChannels = 240;
    enum Operation : uint8_t { kOpen = 16, kUnused = 17, kRelease = 18, kSelect = 19 };

    struct Channel {
        std::shared_ptr<CChannelThumbs> thumbs;
        int32_t values[3] = {0, 1, 1};
    };

    CMultiChannelUnit() = default;
    ~CMultiChannelUnit() override;
    CMultiChannelUnit(const CMultiChannelUnit&) = delete;
    CMultiChannelUnit& operator=(const CMultiChannelUnit&) = delete;

    void SetPort(int index) { m_port = index; }
    void SetDevice(CFrameBuffer* device) { m_device = device; }
    void SetChannelCount(int count);
    int GetChannelCount() const { return static_cast<int>(m_channels.size()); }
    const Channel& GetChannel(int index) const { return m_channels[index]; }
    bool IsOpen() const { return m_open; }
    bool ThumbnailsChanged() const { return m_thumbsChanged; }
    void ClearThumbnailsChanged() { m_thumbsChanged = false; }

    bool Open(std::string* error);
    bool Open(std::unique_ptr<platform::ISerialLine> line);
    void Close();

    void SelectChannels(const CChannelSet& channels) override;
    void CaptureThumbnails(const CChannelSet& channels) override;
    void ReleaseAll() override;
    void TakeToChannel(int channel) override;

private:
    void SendCommand(uint8_t operation, int channel);
    std::shared_ptr<CChannelThumbs> Capture() const;

    int m_port = 0;
    bool m_open = false;
    bool m_thumbsChanged = false;
    CFrameBuffer* m_device = nullptr;
    std::unique_ptr<platform::ISerialLine> m_line;
    std::vector<Channel> m_channels;
};

extern CMultiChannelUnit g_multiChannelUnit;
