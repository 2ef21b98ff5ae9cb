/*
 * Controls the external mixer with three-byte commands on a serial line and keeps a thumbnail pair
 * per channel. Open sends each channel an open, then a release. SelectChannels selects the set's
 * channels, and ReleaseAll releases them all. TakeToChannel selects one channel, captures the
 * frame device's picture and releases the channel again. A capture copies the frame and scales it
 * twice; channels given the same capture share one thumbnail object, and m_thumbsChanged stays set
 * until the owner clears it.
 */
#include "playout/multi_channel_unit.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "devices/frame_buffer.h"
#include "model/channel_set.h"
#include "platform/serial_port.h"

CMultiChannelUnit g_multiChannelUnit;

void ScaleThumbnail(const uint32_t* frame, int width, int height, int pitch, int w, int h,
                    uint16_t* out) {
    // out(x, y) = sum(c * a) / (pixels * 255) over the block rows y*H/h..(y+1)*H/h and
    // columns x*W/w..(x+1)*W/w; packed r<<10 | g<<5 | b, five top bits each; bottom-up rows.
    for (int y = 0; y < h; ++y) {
        // The max keeps at least one source row per block when h exceeds height; e.g. height 90 to
        // h 150 gives y = 0, 1, 2 the rows [0,1), [0,1), [1,2).
        const int y0 = y * height / h, y1 = std::max(y0 + 1, (y + 1) * height / h);
        for (int x = 0; x < w; ++x) {
            const int x0 = x * width / w, x1 = std::max(x0 + 1, (x + 1) * width / w);
            uint64_t r = 0, g = 0, b = 0, n = 0;
            for (int sy = y0; sy < y1 && sy < height; ++sy)
                for (int sx = x0; sx < x1 && sx < width; ++sx) {
                    const uint32_t p = frame[static_cast<intptr_t>(sy) * pitch + sx];
                    // Colour is weighted by alpha, so transparent pixels count as black; the
                    // division by 255 per pixel then gives the average.
                    const uint32_t a = p >> 24;
                    r += ((p >> 16) & 0xFF) * a;
                    g += ((p >> 8) & 0xFF) * a;
                    b += (p & 0xFF) * a;
                    ++n;
                }
            const uint64_t d = std::max<uint64_t>(n, 1) * 255;
            // Keeps the top five bits of the 8-bit average; e.g. an opaque white block averages
            // 255 and packs 31 per channel, 0x7FFF.
            const auto five = [d](uint64_t sum) { return static_cast<uint16_t>((sum / d) >> 3); };
            // Source row y goes to output row h - 1 - y, so the top row ends up last.
            out[(h - 1 - y) * w + x] =
                static_cast<uint16_t>(five(r) << 10 | five(g) << 5 | five(b));
        }
    }
}

CMultiChannelUnit::~CMultiChannelUnit() {
    if (m_open) Close();
}

void CMultiChannelUnit::SendCommand(uint8_t operation, int channel) {
    // The channel goes one-based in the third byte: channel 0 is sent as 1.
    const uint8_t bytes[3] = {0, operation, static_cast<uint8_t>(channel + 1)};
    m_line->Write(bytes, sizeof bytes);
}

void CMultiChannelUnit::SetChannelCount(int count) {
    // Shrinking drops the removed channels' thumbnails; each new channel gets a zeroed pair and,
    // when the line is open, an open then a release.
    count = std::clamp(count, 0, kMaxChannels);
    const int old = GetChannelCount();
    m_channels.resize(count);
    for (int c = old; c < count; ++c) {
        m_channels[c].thumbs = std::make_shared<CChannelThumbs>();
        if (m_open) {
            SendCommand(kOpen, c);
            SendCommand(kRelease, c);
        }
    }
}

bool CMultiChannelUnit::Open(std::string* error) {
    auto port = std::make_unique<platform::CSerialPort>();
    if (!port->Open(platform::SerialDeviceForPort(m_port), error)) return false;
    return Open(std::move(port));
}

bool CMultiChannelUnit::Open(std::unique_ptr<platform::ISerialLine> line) {
    // Close empties the channel list, so after a reopen the loop below sends nothing until
    // SetChannelCount adds channels again.
    if (m_open) Close();
    m_line = std::move(line);
    m_open = true;
    for (int c = 0; c < GetChannelCount(); ++c) {
        SendCommand(kOpen, c);
        SendCommand(kRelease, c);
    }
    return true;
}

void CMultiChannelUnit::Close() {
    m_channels.clear();
    m_line.reset();
    m_open = false;
}

void CMultiChannelUnit::SelectChannels(const CChannelSet& channels) {
    // Nothing is sent while the set maps pages to channels; the set's m_channels must hold at
    // least GetChannelCount entries.
    if (!m_open || channels.m_bMapPageToChannel) return;
    for (int c = 0; c < GetChannelCount(); ++c)
        if (channels.m_channels[c]) SendCommand(kSelect, c);
    m_thumbsChanged = true;
}

void CMultiChannelUnit::ReleaseAll() {
    if (!m_open) return;
    for (int c = 0; c < GetChannelCount(); ++c) SendCommand(kRelease, c);
    // The release commands are drained, and the call then waits 70 ms before returning.
    m_line->Drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(70));
}

std::shared_ptr<CChannelThumbs> CMultiChannelUnit::Capture() const {
    // No device or a zero-size frame gives null, which callers take as no capture, leaving the
    // thumbnails as they were.
    if (!m_device || m_device->m_nWidth <= 0 || m_device->m_nHeight <= 0) return nullptr;
    const int width = m_device->m_nWidth, height = m_device->m_nHeight;
    std::vector<uint32_t> frame(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        std::copy_n(m_device->GetPixelAddress(0, y), width, frame.begin() + static_cast<intptr_t>(y) * width);
    auto thumbs = std::make_shared<CChannelThumbs>();
    ScaleThumbnail(frame.data(), width, height, width, CChannelThumbs::kSmallWidth,
                   CChannelThumbs::kSmallHeight, thumbs->small.data());
    ScaleThumbnail(frame.data(), width, height, width, CChannelThumbs::kLargeWidth,
                   CChannelThumbs::kLargeHeight, thumbs->large.data());
    return thumbs;
}

void CMultiChannelUnit::CaptureThumbnails(const CChannelSet& channels) {
    if (!m_open || channels.m_bMapPageToChannel || GetChannelCount() < 1) return;
    auto thumbs = Capture();
    if (!thumbs) return;
    for (int c = 0; c < GetChannelCount(); ++c)
        if (channels.m_channels[c]) m_channels[c].thumbs = thumbs;
}

void CMultiChannelUnit::TakeToChannel(int channel) {
    if (!m_open || channel < 0 || channel >= GetChannelCount()) return;
    SendCommand(kSelect, channel);
    // A failed capture keeps the channel's old thumbnails, but the change flag is still set.
    if (auto thumbs = Capture()) m_channels[channel].thumbs = thumbs;
    SendCommand(kRelease, channel);
    m_thumbsChanged = true;
}
