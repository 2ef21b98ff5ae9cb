/*
 * Writes, reads, compares and retypes a page's transition record of seven int32 fields. A read
 * fills a temporary, upgrades it from the document's version and then forces the type and the
 * effect ids into playout's range. Only after that is it assigned, so a throwing read leaves the
 * record unchanged.
 */
#include "model/page_effect.h"

#include <algorithm>

#include "model/doc_version.h"
#include "platform/fw_archive.h"

namespace {

bool IsStrip(int32_t type) {
    return type == PAGE_ROLL || type == PAGE_CRAWL;
}

}  // namespace

void CPageEffect::Serialize(platform::FwArchive& ar) {
    // This field order is the file order and must match the read order below.
    int32_t* fields[] = {&type, &inEffect, &inSpeed, &hold, &outEffect, &outSpeed, &extra};
    if (ar.IsStoring()) {
        for (int32_t* f : fields) ar.WriteInt(*f);
        return;
    }
    CPageEffect read;
    int32_t* readFields[] = {&read.type,      &read.inEffect, &read.inSpeed, &read.hold,
                             &read.outEffect, &read.outSpeed, &read.extra};
    for (int32_t* f : readFields) *f = ar.ReadInt();
    read.Upgrade(DocVersionOf(ar));
    // Values playout cannot use become a cut.
    if (read.type < PAGE_CUT || read.type > PAGE_REVEAL) read.type = PAGE_CUT;
    // Effect ids outside 0..kEffectCount-1 become 0.
    if (read.inEffect < 0 || read.inEffect >= kEffectCount) read.inEffect = 0;
    if (read.outEffect < 0 || read.outEffect >= kEffectCount) read.outEffect = 0;
    *this = read;
}

bool CPageEffect::Equals(const CPageEffect& o) const {
    return type == o.type && inEffect == o.inEffect && inSpeed == o.inSpeed && hold == o.hold &&
           outEffect == o.outEffect && outSpeed == o.outSpeed && extra == o.extra;
}

CPageEffect& CPageEffect::CopyFrom(const CPageEffect& other) {
    if (Differs(other)) *this = other;
    return *this;
}

bool CPageEffect::ChangeType(int32_t newType) {
    // The same type changes nothing and answers false.
    if (type == newType) return false;
    type = newType;
    // Roll and crawl take their strip effects and an in speed of 60. Other types drop any
    // strip-only effect and take an in speed of 10.
    if (IsStrip(newType)) {
        inEffect = newType == PAGE_ROLL ? kRollInEffect : kCrawlInEffect;
        outEffect = kStripOutEffect;
        inSpeed = 60;
    } else {
        if (inEffect == kRollInEffect || inEffect == kCrawlInEffect) inEffect = 0;
        if (outEffect == kStripOutEffect) outEffect = 0;
        inSpeed = 10;
    }
    return true;
}

int32_t CPageEffect::UpgradeEffectId(int32_t id, int version) {
    // The sum is kept in 64 bits so adding 24 cannot overflow, and it is clamped back to int32 at
    // the end.
    int64_t e = id;
    if (version < 4) e += 24;
    if (version < 5) {
        // Worked cases: version 4, id 16 gives 2. Version 3, id 5 gives 29, then 5, then 13.
        // Version 3, id 0 gives 24, then 0, then 8, while version 4, id 0 stays 0.
        if (e == 0 || e == 8) {
            e = 0;
        } else if (e == 16) {
            e = 2;
        } else {
            if (e >= 24) e -= 24;
            // A negative id has no old meaning; keep the remainder non-negative.
            e = ((e % 48) + 48) % 48 + 8;
        }
    }
    return static_cast<int32_t>(std::clamp<int64_t>(e, INT32_MIN, INT32_MAX));
}

void CPageEffect::Upgrade(int version) {
    // Records from version 6 on are used as stored.
    if (version >= 6) return;
    inEffect = UpgradeEffectId(inEffect, version);
    outEffect = UpgradeEffectId(outEffect, version);
    if (version < 5) {
        // Before version 5, strip pages always take their strip in-effect, whatever id was mapped.
        if (type == PAGE_ROLL) inEffect = kRollInEffect;
        if (type == PAGE_CRAWL) inEffect = kCrawlInEffect;
    }
    // Older strip speeds drop by 10, never below 0: 60 becomes 50 and 5 becomes 0.
    if (IsStrip(type)) inSpeed = static_cast<int32_t>(std::max<int64_t>(int64_t{inSpeed} - 10, 0));
}
