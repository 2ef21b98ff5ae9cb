// The drawing object base: position, frame, bounds, tracking rectangle, flags, group chain,
// resize handles, selection and tracker marks, and the object side of the page command entry.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/page_command.h"
#include "platform/geometry.h"

namespace platform {
class FwArchive;
}
class CPage;
class CRenderCanvas;
class IMarkPainter;
class IPageView;

// Object flags.
enum : int { OBJ_SELECTED = 1, OBJ_PLACED = 2, OBJ_TRACKER = 4 };
// ResizeByHandle flags.
enum : int { RESIZE_KEEP_ASPECT = 4, RESIZE_SYMMETRIC = 8 };
// Type codes (also the tag byte of the object stream).
enum ObjectType : int {
    OBJ_TEXT = 1,
    OBJ_SHAPE = 2,
    OBJ_IMAGE = 3,
    OBJ_BACK_IMAGE = 4,
    OBJ_ANIM = 5,
    OBJ_CLOCK = 6,
    OBJ_RESIDENT_CLOCK = 7,
};
constexpr int kMinObjectType = OBJ_TEXT;
constexpr int kMaxObjectType = OBJ_RESIDENT_CLOCK;
// Largest coordinate a stored object may have: far beyond any frame, and small enough that
// no sum of coordinates and sizes overflows.
constexpr int kMaxCoordinate = 1 << 20;
// Margin of the selection marks around the frame, and the size of a handle box.
constexpr int kSelectionMargin = 6;

class CPageObject {
public:
    explicit CPageObject(CPage* page);
    CPageObject(CPage* page, CPoint position);
    CPageObject(const CPageObject&) = delete;
    CPageObject& operator=(const CPageObject&) = delete;
    // Takes the object out of its group chain and its page.
    virtual ~CPageObject();

    // The base record: x, y, frame; loading places the object. A coordinate beyond
    // kMaxCoordinate is a corrupt record.
    virtual void Serialize(platform::FwArchive& ar);
    // bounds := frame inflated by the selection margin when selected, else empty.
    virtual void RecalcBounds();
    // Computes the tracking rectangle for a drag of handle 0 (move) or 1..8.
    virtual void ResizeByHandle(int dx, int dy, int handle, int flags);
    virtual void Draw(CRenderCanvas& canvas) = 0;
    // Invalidates, leaves the page and deletes the object: nothing may touch it afterwards.
    virtual void Delete();
    virtual int GetType() const = 0;
    // A new object of the same type on the page (not in a layer), attributes copied.
    virtual CPageObject* Clone(CPage* page) const = 0;
    void CopyBaseFrom(const CPageObject& other);
    // A selected copy at the tracking rectangle; the source is deselected. The caller puts
    // it into a layer.
    CPageObject* Duplicate();
    void SetFlags(int bits);
    void ClearFlags(int bits);
    virtual void Activate();
    // May delete the object (an empty object does).
    virtual void Deactivate();
    virtual bool IsEmpty() const;
    // Answers 0 to end the walk of this object's layer, else 1. May delete the object.
    virtual int DoCommand(int code, CommandParam param);
    // Records a change on the page and repaints the local rectangle.
    void Invalidate(const CRect& local);
    virtual void Remeasure();
    // Draws when the bounds meet the dirty rectangle of the canvas's target image.
    void DrawIfVisible(CRenderCanvas& canvas);
    // The typing reveal: a text draws its cells up to the page's reveal cursor (and clears
    // the cursor once it drew that cell); other objects draw nothing.
    virtual void DrawRevealed(CRenderCanvas& canvas);
    virtual void DrawTracker(IMarkPainter& painter);
    virtual void DrawSelection(IMarkPainter& painter);
    virtual bool HitTest(CPoint point) const;
    virtual void OnChar(unsigned character, unsigned repeat, unsigned flags);
    virtual void OnKeyDown(unsigned key, unsigned repeat, unsigned flags);
    virtual void SetTransparency(int percent);
    // Objects that show a file (pictures) answer for it; others have none to miss.
    // Asks for a missing file unless quiet; 0 tells the caller to ask nothing more.
    virtual int ResolveMissingFile(bool quiet);
    virtual bool FileExists() const;
    // The text as code page 949 bytes ending with a byte 0; empty for objects without text.
    virtual std::string GetText() const;

    bool TestFlags(int bits) const { return (m_flags & bits) != 0; }
    int GetFlags() const { return m_flags; }
    bool IsCurrent() const;
    IPageView* GetView() const;
    void SetGroupLinks(CPageObject* previous, CPageObject* next);
    CPageObject* GetGroupPrevious() const { return m_groupPrev; }
    CPageObject* GetGroupNext() const { return m_groupNext; }
    bool IsGrouped() const { return m_groupPrev != nullptr || m_groupNext != nullptr; }
    void InvalidateOnView(const CRect& local) const;
    // -1 off the object, 1..8 a resize handle, 9 inside the frame, 0 elsewhere (also for
    // an object that is not current).
    int HitTestHandle(CPoint point) const;
    void TrackStep(IMarkPainter& painter, CPoint offset, int handle, int flags);
    void EndTrack(IMarkPainter& painter, CPoint offset, int handle, int flags);
    void MoveBy(CPoint d) { m_pos += d; }

    CPage* GetPage() const { return m_page; }
    void SetPage(CPage* page) { m_page = page; }
    CPoint GetPosition() const { return m_pos; }
    void SetPosition(CPoint p) { m_pos = p; }
    const CRect& GetFrame() const { return m_frame; }
    void SetFrame(const CRect& frame) { m_frame = frame; }
    const CRect& GetBounds() const { return m_bounds; }
    const CRect& GetTracking() const { return m_tracking; }
    void SetTracking(const CRect& r) { m_tracking = r; }
    // Frame and bounds in page coordinates.
    CRect PageFrame() const;
    CRect PageBounds() const;
    // Text, clock and resident clock (the text family).
    bool IsTextFamily() const;

    // The eight boxes that hit-test handles 1..8 around a page frame.
    static std::array<CRect, 8> HandleBoxes(const CRect& pageFrame);

protected:
    // New position and frame, repainting the old and the new bounds.
    void Reshape(CPoint position, const CRect& frame);
    // The base part of CMD_APPLY_TRACK: take the tracking rectangle, at least 4 x 4.
    void ApplyTracking();
    // The eight handle boxes of the current object.
    void DrawHandles(IMarkPainter& painter);
    // The base part of CMD_ALIGN.
    void AlignTo(const AlignParam& param);
    // CMD_SAME_SIZE for the types that take it.
    void TakeCurrentSize(int bits);
    // CMD_TEXT_ABOVE / CMD_TEXT_BELOW for the text family.
    void OfferAsFound(int code, const CPageObject* reference);

    int m_flags = 0;
    CPage* m_page = nullptr;
    CPageObject* m_groupPrev = nullptr;
    CPageObject* m_groupNext = nullptr;
    CPoint m_pos;
    CRect m_frame;
    CRect m_bounds;
    CRect m_tracking;
};
