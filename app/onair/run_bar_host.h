// What the on-air bar needs of the editor around it: the active document and view, the
// document loaded for playout, the snap-on take and the main frame's size.
#pragma once

class CArgbSurface;
class CVexalDoc;
class QObject;
class QWidget;

// The active view's canvas as the preview window shows it; the owner's destruction takes
// the picture away.
struct ViewCanvas {
    QObject* owner = nullptr;
    const CArgbSurface* image = nullptr;
};

class IRunBarHost {
public:
    virtual ~IRunBarHost() = default;
    // The active view's document; null without an active view.
    virtual CVexalDoc* ActiveDocument() = 0;
    virtual void SetPlayDocument(CVexalDoc* doc) = 0;
    // The edits of the document loaded for playout go to the run now, the page being edited
    // with its thumbnail.
    virtual void HandOverEdits() = 0;
    // The page being edited draws its thumbnail now, so that a copy taken of it (a run being
    // loaded) shows the edit.
    virtual void UpdateEditedThumbnail() = 0;
    // Takes the active view's current page to air at once.
    virtual void TakeToOutput() = 0;
    virtual ViewCanvas ActiveViewCanvas() = 0;
    virtual void RefreshActiveView() = 0;
    // The main frame, which owns the preview window so that it stays in front of it; null
    // without one.
    virtual QWidget* MainWindow() = 0;
    // Width of the main frame's client area.
    virtual int MainClientWidth() = 0;
    // The active view repaints the preview window as its canvas changes.
    virtual void SetViewPreviewFlag(bool shown) = 0;
};
