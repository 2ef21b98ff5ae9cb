// What the playout engine tells the on-air bar. Notify and ReportError come from the run
// thread (the window side re-posts them to its own thread); the preview calls come from
// the thread that called RenderPreview or Stop.
#pragma once

#include <string>

class CArgbSurface;

enum PlayoutNotification : int {
    PLAYOUT_PREPARED = 0,
    PLAYOUT_TAKE_IN_STARTED = 1,
    PLAYOUT_TAKE_IN_DONE = 2,
    PLAYOUT_TAKE_OUT_STARTED = 3,
    PLAYOUT_TAKE_OUT_DONE = 4,
    PLAYOUT_FINISHED = 5,
};

class IPlayoutListener {
public:
    virtual ~IPlayoutListener() = default;
    virtual void Notify(int code, int page) = 0;
    // A page could not be prepared or played; the run goes on without it.
    virtual void ReportError(const std::string& message) { (void)message; }
    // A preview was rendered into the image (the preview window shows it).
    virtual void ShowPreview(const CArgbSurface& image) { (void)image; }
    // The run was stopped: the preview window goes back to the active view.
    virtual void RestorePreview() {}
};
