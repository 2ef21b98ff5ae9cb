// A view whose current look draws new clocks and text in the test face at a given height,
// filled white.
#pragma once

#include "model_fakes.h"
#include "render/char_attr.h"
#include "render/color_attr.h"
#include "text_test_support.h"

class ClockTextView : public FakeView {
public:
    explicit ClockTextView(int height) {
        m_attr.Set(texttest::TestFace(), 0, 0, 0, height, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        m_fill.GetColorSet(0).color1 = m_fill.GetColorSet(0).color2 = 0xFFFFFFFFu;
        charAttr = &m_attr;
        textFill = &m_fill;
    }
    ClockTextView(const ClockTextView&) = delete;
    ClockTextView& operator=(const ClockTextView&) = delete;

private:
    CCharAttr m_attr;
    CColorAttr m_fill;
};
