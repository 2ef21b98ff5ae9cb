// Selection marks and trackers drawn with a painter over the display image: the model gives
// them in frame coordinates, the view's mapping places them in the window.
#pragma once

#include "app/view/view_layout.h"
#include "model/editor_hooks.h"

class QPainter;

class CViewMarkPainter : public IMarkPainter {
public:
    CViewMarkPainter(QPainter& painter, const ViewMapping& mapping);

    // A back-diagonal hatch that shows on light and dark pictures alike.
    void XorHatchRect(const CRect& rect) override;
    // White pen, black brush.
    void HandleBox(const CRect& rect) override;
    // 1-pixel grey outline with a dark twin so it shows over grey too.
    void XorTrackerRect(const CRect& rect) override;
    void XorTrackerEllipse(const CRect& rect) override;

private:
    QPainter& m_painter;
    ViewMapping m_mapping;
};
