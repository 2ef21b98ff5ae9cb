// A shape whose drawing waits at a gate: a test holds a render (a page being prepared) where
// it is, acts meanwhile, then lets it go on.
#pragma once

#include <chrono>
#include <condition_variable>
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

class GatedShape final : public CShapeObject {
public:
    GatedShape(CPage* page, std::shared_ptr<RenderGate> gate)
        : CShapeObject(page), m_gate(std::move(gate)) {}
    CPageObject* Clone(CPage* page) const override {
        auto* copy = new GatedShape(page, m_gate);
        copy->CopyFrom(*this);
        return copy;
    }
    void Draw(CRenderCanvas& canvas) override {
        m_gate->Enter();
        CShapeObject::Draw(canvas);
    }

private:
    std::shared_ptr<RenderGate> m_gate;
};

// A cut page with one gated rectangle of the colour.
inline std::unique_ptr<CPage> GatedShapePage(DWORD colour, const CRect& rect,
                                             std::shared_ptr<RenderGate> gate) {
    auto page = std::make_unique<CPage>();
    PlaceSolidShape(*page, new GatedShape(page.get(), std::move(gate)), colour, rect);
    return page;
}
