// The calls the playout engine makes to the multi-channel mixer, when one is attached.
#pragma once

class CChannelSet;

class IMultiChannelUnit {
public:
    virtual ~IMultiChannelUnit() = default;
    virtual void SelectChannels(const CChannelSet& channels) = 0;
    virtual void CaptureThumbnails(const CChannelSet& channels) = 0;
    virtual void ReleaseAll() = 0;
    virtual void TakeToChannel(int channel) = 0;
};
