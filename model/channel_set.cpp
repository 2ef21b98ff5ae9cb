#include "model/channel_set.h"

#include "platform/fw_archive.h"

void CChannelSet::Serialize(platform::FwArchive& ar) {
    if (ar.IsStoring()) {
        if (m_bMapPageToChannel) {
            ar.WriteByte(kMapByte);
        } else {
            for (int ch = 0; ch < kChannelCount; ++ch)
                if (m_channels[ch]) ar.WriteByte(static_cast<uint8_t>(ch));
        }
        ar.WriteByte(kEndByte);
        return;
    }
    // A fresh set, so that neither a stale map flag nor a half-read list survives.
    CChannelSet read;
    // An archive without a version carries the current format.
    if (ar.GetVersion() == 0 || ar.GetVersion() >= 12) {
        // Each byte is taken from the archive, which throws at the end of the input.
        for (uint8_t b = ar.ReadByte(); b != kEndByte; b = ar.ReadByte()) {
            if (b < kChannelCount) {
                read.m_channels[b] = 1;
            } else if (b == kMapByte) {
                read.m_bMapPageToChannel = 1;
            }
        }
    }
    *this = read;
}

void CChannelSet::Assign(const CChannelSet& other) {
    m_bMapPageToChannel = other.m_bMapPageToChannel;
    m_channels = other.m_channels;
}
