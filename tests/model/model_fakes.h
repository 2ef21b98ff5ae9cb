// Test doubles of the editor hooks and a plain drawing object for the model tests.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/editor_hooks.h"
#include "model/page.h"
#include "model/page_object.h"

// Records every invalidated and canvas-dirty rectangle in call order and returns a settable
// origin. Caret calls and text-attribute setters do nothing, and composition always reports done.
class FakeView : public IPageView {
public:
    void InvalidatePageRect(const CRect& rect) override { invalidated.push_back(rect); }
    void AddCanvasDirtyRect(const CRect& rect) override { canvasDirty.push_back(rect); }
    CPoint GetCanvasOrigin() const override { return origin; }
    void SetTextCaret(CPoint, int, int) override {}
    void ShowTextCaret() override {}
    void HideTextCaret() override {}
    void EnsureCaretVisible(CPoint) override {}
    bool IsCompositionDone() const override { return true; }
    // These four getters dereference the pointers below, which start null. A test must set the
    // matching pointer before the code under test reads the current attributes.
    const CCharAttr& GetCurrentCharAttr() const override { return *charAttr; }
    const CColorAttr& GetCurrentTextFill() const override { return *textFill; }
    const CShapeAttr& GetCurrentShapeAttr() const override { return *shapeAttr; }
    const CColorAttr& GetCurrentShapeFill() const override { return *shapeFill; }
    void SetCurrentCharAttr(const CCharAttr&) override {}
    void SetCurrentTextFill(const CColorAttr&) override {}
    // Only the shape attribute and shape fill setters react, and they only count calls. A test can
    // check how often they were pushed but not which values were passed.
    void SetCurrentShapeAttr(const CShapeAttr&) override { ++shapeAttrPushes; }
    void SetCurrentShapeFill(const CColorAttr&) override { ++shapeFillPushes; }
    void SetColorPaneTarget(int) override {}

    CPoint origin;
    std::vector<CRect> invalidated;
    std::vector<CRect> canvasDirty;
    const CCharAttr* charAttr = nullptr;
    const CColorAttr* textFill = nullptr;
    const CShapeAttr* shapeAttr = nullptr;
    const CColorAttr* shapeFill = nullptr;
    int shapeAttrPushes = 0;
    int shapeFillPushes = 0;
};

// Keeps each recorded step as a (kind, page) pair in recording order.
class FakeUndo : public IUndoSink {
public:
    void RecordUndo(int kind, int page) override { steps.push_back({kind, page}); }
    // Every call is counted, but a step is removed only when one exists. So drops can exceed the
    // number of steps ever recorded.
    void DropLastUndo() override {
        ++drops;
        if (!steps.empty()) steps.pop_back();
    }
    std::vector<std::pair<int, int>> steps;
    int drops = 0;
};

class FakeContext : public IAppContext {
public:
    // Registers itself as the application context for its whole lifetime and clears the
    // registration when destroyed.
    FakeContext() { SetAppContext(this); }
    ~FakeContext() override { SetAppContext(nullptr); }
    // With hasDocument false there is no undo sink, which lets a test act as if no document were
    // open. Prompt and Keys always return null.
    IUndoSink* ActiveUndo() override { return hasDocument ? &undo : nullptr; }
    IPageView* ActiveView() override { return activeView; }
    IUserPrompt* Prompt() override { return nullptr; }
    IKeyState* Keys() override { return nullptr; }

    bool hasDocument = true;
    FakeUndo undo;
    IPageView* activeView = nullptr;
};

// Each kind of mark gets its own list of rectangles, in call order.
class RecordingPainter : public IMarkPainter {
public:
    void XorHatchRect(const CRect& r) override { hatch.push_back(r); }
    void HandleBox(const CRect& r) override { handles.push_back(r); }
    void XorTrackerRect(const CRect& r) override { trackers.push_back(r); }
    void XorTrackerEllipse(const CRect& r) override { ellipses.push_back(r); }
    std::vector<CRect> hatch, handles, trackers, ellipses;
};

// A drawing object of any type code that logs the commands it receives.
class TestObject : public CPageObject {
public:
    TestObject(CPage* page, int type, std::string name = {},
               std::vector<std::string>* log = nullptr)
        : CPageObject(page), m_type(type), m_name(std::move(name)), m_log(log) {}
    void Draw(CRenderCanvas&) override { ++draws; }
    int GetType() const override { return m_type; }
    // The copy gets the name with an apostrophe appended ("a" becomes "a'") and shares the log. A
    // test can then tell copies from originals in both layer names and log entries.
    CPageObject* Clone(CPage* page) const override {
        auto* copy = new TestObject(page, m_type, m_name + "'", m_log);
        copy->CopyBaseFrom(*this);
        return copy;
    }
    // Logs the name before answering, so the log shows which objects received commands and in what
    // order. A set answer replaces the base handling entirely.
    int DoCommand(int code, CommandParam param) override {
        if (m_log) m_log->push_back(m_name);
        if (answer) return *answer;
        return CPageObject::DoCommand(code, param);
    }
    // The log entry is written before the base activation runs, and likewise for deactivation
    // below.
    void Activate() override {
        if (m_log) m_log->push_back("activate " + m_name);
        CPageObject::Activate();
    }
    void Deactivate() override {
        if (m_log) m_log->push_back("deactivate " + m_name);
        CPageObject::Deactivate();
    }
    const std::string& Name() const { return m_name; }

    std::optional<int> answer;
    int draws = 0;

private:
    int m_type;
    std::string m_name;
    std::vector<std::string>* m_log;
};

// A placed object of the type at (x, y) with a w x h frame, put on top of its layer.
inline TestObject* AddObject(CPage& page, int type, CRect pageFrame, std::string name = {},
                             std::vector<std::string>* log = nullptr) {
    auto* o = new TestObject(&page, type, std::move(name), log);
    // The frame is kept relative to the position. For pageFrame (10,20)-(40,60) the position is
    // (10,20) and the frame is (0,0)-(30,40).
    o->SetPosition(pageFrame.TopLeft());
    o->SetFrame(CRect(CPoint(0, 0), pageFrame.Size()));
    o->SetFlags(OBJ_PLACED);
    page.InsertObject(o);
    return o;
}

// Names of a layer's objects, top first.
inline std::vector<std::string> LayerNames(const CPage& page, int layer) {
    std::vector<std::string> names;
    for (const CPageObject* o : page.GetLayer(layer)) {
        // The cast holds only when every object in the layer was made as a TestObject, for example
        // through AddObject.
        names.push_back(static_cast<const TestObject*>(o)->Name());
    }
    return names;
}
