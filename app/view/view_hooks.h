// What the editing view asks of windows that other parts of the program own. Each registers
// itself when it is built and unregisters (null) when it goes; with none registered the
// view does without.
#pragma once

#include <QString>

class QWidget;
struct CRect;

// The main frame's status bar panes and toolbars.
class IViewFrameHooks {
public:
    virtual ~IViewFrameHooks() = default;
    // Pane 1 "Board No. : %d", pane 2 "Page %d / %d", pane 3 the area read-out.
    virtual void SetStatusPane(int pane, const QString& text) = 0;
    // The 16-cell position palette under the button of a placement command; 0 when nothing
    // was picked.
    virtual int PickPosition(int commandId) = 0;
    // The range marked on the child frame's rulers, in frame pixels; false without rulers.
    virtual bool GetRulerRange(QWidget* view, CRect& range) = 0;
    // The rulers follow the scroll origin and the display span.
    virtual void SetRulerSpan(QWidget* view, int frameWidth, int left, int right, int frameHeight,
                              int top, int bottom) = 0;
    // The attribute window shows the panes for an object type (1 text, 2 shape, ...).
    virtual void ShowPanesFor(int objectType) = 0;
};

// The output preview window and the on-air bar that opens it.
class IPreviewHost {
public:
    virtual ~IPreviewHost() = default;
    virtual void ShowPreviewWindow() = 0;
    virtual void ClosePreviewWindow() = 0;
    // Repaints the preview window from the view's canvas.
    virtual void RepaintPreview() = 0;
};

// The clock dialog: its values on OK, false when cancelled.
struct ClockDialogValues {
    int mode = 0;
    QString format;
    int limit = 0;
    int start = 0;
    int end = 0;
};
class IClockDialog {
public:
    virtual ~IClockDialog() = default;
    virtual bool Run(QWidget* parent, ClockDialogValues& values) = 0;
};

void SetViewFrameHooks(IViewFrameHooks* hooks);
IViewFrameHooks* GetViewFrameHooks();
void SetPreviewHost(IPreviewHost* host);
IPreviewHost* GetPreviewHost();
void SetClockDialog(IClockDialog* dialog);
IClockDialog* GetClockDialog();
