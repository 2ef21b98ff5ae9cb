// The outputs of the multi-channel unit that a document's pages are taken to: a fixed
// selection out of 240 channels, or each page to the channel of its own number.
#pragma once

#include <array>
#include <cstdint>

namespace platform {
class FwArchive;
}

class CChannelSet {
public:
    static constexpr int kChannelCount = 240;
    // Bytes of the stored form besides channel numbers.
    static constexpr uint8_t kMapByte = 254;
    static constexpr uint8_t kEndByte = 255;

    // Channel bytes, terminated by 255; 254 stands for the map flag. Loading (documents of
    // version 12 on; older ones give an empty set) replaces the whole set, map flag included, and
    // changes nothing when
    // the input ends before the terminator.
    void Serialize(platform::FwArchive& ar);
    void Assign(const CChannelSet& other);

    bool operator==(const CChannelSet& other) const = default;

    int32_t m_bMapPageToChannel = 0;
    std::array<int32_t, kChannelCount> m_channels{};
};
