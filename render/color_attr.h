// The three fills of a character or shape: face, border and shadow.
#pragma once

#include "render/color_set.h"
#include "render/shared_attr.h"

class CColorAttr : public CSharedAttr {
public:
    enum { kFace = 0, kBorder = 1, kShadow = 2, kFillCount = 3 };

    void SetAll(const ColorSet& face, const ColorSet& border, const ColorSet& shadow);
    const ColorSet& GetColorSet(int i) const { return m_fills[i]; }
    ColorSet& GetColorSet(int i) { return m_fills[i]; }
    void Serialize(platform::FwArchive& ar) override;
    bool IsEqual(const CColorAttr& other) const;
    bool IsDifferent(const CColorAttr& other) const { return !IsEqual(other); }
    void Assign(const CColorAttr& other);

    // Loading, the two ways Serialize takes: in place from a record that lies whole in
    // memory in its short form (false, nothing read, otherwise), and value by value.
    bool ReadInPlace(platform::FwArchive& ar);
    void ReadPlain(platform::FwArchive& ar);

private:
    ColorSet m_fills[kFillCount];
};
