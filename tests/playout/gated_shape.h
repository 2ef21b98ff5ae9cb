// Shapes whose drawing lets a test act in the middle of a render (a page being prepared): one
// calls a hook, one waits at a gate while the test acts, then goes on.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "model/page.h"
#include "model/shape_object.h"
#include "support/shape_page.h"

class RenderGate {
public:
    // Called by the drawing thread: waits until the gate is open.
    void Enter() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_entered = true;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_open; });
    }
    // A render waits at the gate; false after the limit.
    bool WaitEntered(std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] { return m_entered; });
    }
    void Open() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_entered = false;
    bool m_open = false;
};

// Opens the gate when the scope ends, also when an assertion leaves the test early.
class GateOpensWithScope {
public:
    explicit GateOpensWithScope(RenderGate& gate) : m_gate(gate) {}
    ~GateOpensWithScope() { m_gate.Open(); }
    GateOpensWithScope(const GateOpensWithScope&) = delete;
    GateOpensWithScope& operator=(const GateOpensWithScope&) = delete;

private:
    RenderGate& m_gate;
};

// A shape that calls its hook each time it is drawn, on the drawing thread: a test acts in
// the middle of a render (a page being prepared).
class HookedShape final : public CShapeObject {
public:
    using Hook = std::function<void()>;
    HookedShape(CPage* page, std::shared_ptr<const Hook> hook)
        : CShapeObject(page), m_hook(std::move(hook)) {}
    CPageObject* Clone(CPage* page) const override {
        auto* copy = new HookedShape(page, m_hook);
        copy->CopyFrom(*this);
        return copy;
    }
    void Draw(CRenderCanvas& canvas) override {
        (*m_hook)();
        CShapeObject::Draw(canvas);
    }

private:
    std::shared_ptr<const HookedShape::Hook> m_hook;
};

// A cut page with one hooked rectangle of the colour.
inline std::unique_ptr<CPage> HookedShapePage(DWORD colour, const CRect& rect,
                                              std::shared_ptr<const HookedShape::Hook> hook) {
    auto page = std::make_unique<CPage>();
    PlaceSolidShape(*page, new HookedShape(page.get(), std::move(hook)), colour, rect);
    return page;
}

// A cut page with one gated rectangle of the colour.
inline std::unique_ptr<CPage> GatedShapePage(DWORD colour, const CRect& rect,
                                             std::shared_ptr<RenderGate> gate) {
    return HookedShapePage(colour, rect,
                           std::make_shared<const HookedShape::Hook>([gate] { gate->Enter(); }));
}
