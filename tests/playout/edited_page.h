// Page 1 of a run in versions told apart by their colour, handed over to the run as the editor
// hands over its edits, with a script that runs inside each render of it (a page being
// prepared), so that a test acts exactly in the middle of a preparation.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

#include "gated_shape.h"
#include "model/page_effect.h"
#include "playout/playback.h"

class EditedPage {
public:
    static DWORD EditColour(int version) { return 0xFF400000u + static_cast<DWORD>(version); }

    // `onRender` gets the number of the render, from 1, on the drawing thread.
    EditedPage(CPlayback& playback, std::function<void(int render)> onRender,
               const CPageEffect& effect = {})
        : m_playback(playback), m_onRender(std::move(onRender)), m_effect(effect) {}
    std::unique_ptr<CPage> Page(int version) const {
        auto page = HookedShapePage(EditColour(version), CRect(20, 20, 80, 60), m_hook);
        page->SetEffect(m_effect);
        return page;
    }
    // The next version goes to the run's page 1.
    void Edit() { m_playback.ReplacePage(1, *Page(++m_version)); }
    int Renders() const { return m_renders.load(); }
    int Version() const { return m_version.load(); }

private:
    CPlayback& m_playback;
    std::function<void(int)> m_onRender;
    CPageEffect m_effect;
    std::atomic<int> m_renders{0};
    std::atomic<int> m_version{0};
    std::shared_ptr<const HookedShape::Hook> m_hook =
        std::make_shared<const HookedShape::Hook>([this] { m_onRender(++m_renders); });
};

// Page 1 edited during each of its preparations, as typing or a dragged object hands edits
// over faster than the page prepares: the render r hands over version r. `act` runs inside
// render r, before (edited false) and after its edit. No edit comes after render kLastEdit, so
// that a run that waits for the edits to stop still ends.
class EditedWhilePrepared {
public:
    static constexpr int kLastEdit = 60;
    static DWORD EditColour(int version) { return EditedPage::EditColour(version); }

    EditedWhilePrepared(CPlayback& playback, std::function<void(int render, bool edited)> act)
        : m_page(playback, [this, act = std::move(act)](int render) {
              act(render, false);
              if (render <= kLastEdit) m_page.Edit();
              act(render, true);
          }) {}
    std::unique_ptr<CPage> Page(int version) const { return m_page.Page(version); }
    int Renders() const { return m_page.Renders(); }
    int Version() const { return m_page.Version(); }

private:
    EditedPage m_page;
};
