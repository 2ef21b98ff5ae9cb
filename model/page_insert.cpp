// Inserting text, pictures and clocks into a page.
#include "devices/frame_geometry.h"
#include "model/clock_object.h"
#include "model/editor_hooks.h"
#include "model/image_object.h"
#include "model/page.h"
#include "model/text_object.h"

namespace {

// The top-left of what the view shows, in page coordinates.
CPoint CanvasOrigin(const IPageView* view) {
    return view ? view->GetCanvasOrigin() : CPoint();
}

// A picture of `object` from `path` (the chooser when empty), or null and the object deleted.
template <class T>
T* PlacePicture(CPage& page, T* object, std::string path) {
    if (path.empty()) path = object->ChooseFile(path);
    if (path.empty() || !CImageObject::IsFileUsable(path)) {
        delete object;
        return nullptr;
    }
    object->SetFile(path);
    page.InsertObject(object);
    return object;
}

// Centres a new clock on what the view shows and puts it on top of its layer.
template <class T>
T* PlaceClock(CPage& page, T* clock) {
    const CRect frame = clock->GetFrame();
    clock->MoveBy(CPoint(0, 0) -
                  CPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2));
    clock->Remeasure();
    clock->Invalidate(clock->GetBounds());
    page.InsertObject(clock);
    return clock;
}

}  // namespace

CTextObject* CPage::InsertText(CPoint point) {
    auto* text = new CTextObject(this, point);
    InsertObject(text);
    return text;
}

CImageObject* CPage::InsertImage(const std::string& path) {
    return PlacePicture(*this, new CImageObject(this, CanvasOrigin(m_view)), path);
}

CBackImageObject* CPage::InsertBackImage() {
    return PlacePicture(*this, new CBackImageObject(this, CanvasOrigin(m_view)), std::string());
}

CClockObject* CPage::InsertClock(int mode, const std::string& format, int32_t limit, int32_t start,
                                 int32_t end) {
    const CPoint centre = g_frameCenter + CanvasOrigin(m_view);
    return PlaceClock(*this, new CClockObject(this, centre, mode, format, limit, start, end));
}

CResidentClockObject* CPage::InsertResidentClock(const std::string& format) {
    const CPoint centre = g_frameCenter + CanvasOrigin(m_view);
    return PlaceClock(*this, new CResidentClockObject(this, centre, format));
}
