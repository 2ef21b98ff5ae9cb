// A page's transition record: the page type and the in and out transitions with their
// speeds and times (tenths of a second).
#pragma once

#include <cstdint>

namespace platform {
class FwArchive;
}

enum PageType : int32_t { PAGE_CUT = 0, PAGE_ROLL = 1, PAGE_CRAWL = 2, PAGE_REVEAL = 3 };

// Transition ids run 0..199; 0 is a cut. Roll and crawl pages carry these fixed ids.
constexpr int32_t kEffectCount = 200;
constexpr int32_t kRollInEffect = 4;
constexpr int32_t kCrawlInEffect = 5;
constexpr int32_t kStripOutEffect = 1;

class CPageEffect {
public:
    int32_t type = PAGE_CUT;
    int32_t inEffect = 0;
    int32_t inSpeed = 10;
    int32_t hold = 30;
    int32_t outEffect = 0;
    int32_t outSpeed = 10;
    int32_t extra = 0;

    // 28 bytes; loading converts records of older documents and turns an unknown page type
    // or transition id into a cut.
    void Serialize(platform::FwArchive& ar);
    bool Equals(const CPageEffect& other) const;
    bool Differs(const CPageEffect& other) const { return !Equals(other); }
    CPageEffect& CopyFrom(const CPageEffect& other);
    // Sets the type and the fixed ids and speed that go with it. Returns false when the
    // type was already set (nothing changed).
    bool ChangeType(int32_t newType);

    // A transition id of a document of version v, in today's numbering.
    static int32_t UpgradeEffectId(int32_t id, int version);
    // The conversions of records read from documents older than version 6.
    void Upgrade(int version);
};
