// The output preview window and the on-air bar that opens it, as the editing view asks for
// them. The on-air bar registers itself when it is built and unregisters (null) when it
// goes; with none registered the preview command does nothing.
#pragma once

#include <QString>

#include "platform/geometry.h"

class QWidget;

class IPreviewHost {
public:
    virtual ~IPreviewHost() = default;
    virtual void ShowPreviewWindow() = 0;
    virtual void ClosePreviewWindow() = 0;
    // Repaints the preview window from the view's canvas.
    virtual void RepaintPreview() = 0;
    virtual bool IsPreviewWindowShown() const = 0;
    // The window shows the active view's canvas from now on, unless a run feeds it.
    virtual void FollowActiveView() = 0;
};

// Stands in for the windows around the view (status bar, position palette, rulers,
// attribute panes); when none is registered the view uses the program's own windows.
class IViewFrameHooks {
public:
    virtual ~IViewFrameHooks() = default;
    virtual void SetStatusPane(int pane, const QString& text) = 0;
    // The position palette of a placement button; 0 when nothing was picked.
    virtual int PickPosition(int commandId) = 0;
    // The range marked on the rulers, in frame pixels; false without rulers.
    virtual bool GetRulerRange(QWidget* view, CRect& range) = 0;
    virtual void SetRulerSpan(QWidget* view, int frameWidth, int left, int right, int frameHeight,
                              int top, int bottom) = 0;
    virtual void ShowPanesFor(int objectType) = 0;
};

void SetViewFrameHooks(IViewFrameHooks* hooks);
IViewFrameHooks* GetViewFrameHooks();

void SetPreviewHost(IPreviewHost* host);
IPreviewHost* GetPreviewHost();
