// The small interfaces through which the model calls back into the editor: the view that
// shows a page, the painter of selection marks, the undo manager of the active document,
// the application context, prompts and key state. Settings come from g_options. The model
// never includes Qt; app/ implements these, tests use doubles.
#pragma once

#include <string>

#include "platform/geometry.h"

class CCharAttr;
class CColorAttr;
class CShapeAttr;

// The editing view that shows one page.
class IPageView {
public:
    virtual ~IPageView() = default;
    // A page rectangle (page coordinates minus the canvas origin) to repaint on screen.
    virtual void InvalidatePageRect(const CRect& rect) = 0;
    // Adds a page rectangle to the dirty rectangle of the view's page canvas.
    virtual void AddCanvasDirtyRect(const CRect& pageRect) = 0;
    // Page coordinates of the top-left of what the view's page canvas shows.
    virtual CPoint GetCanvasOrigin() const = 0;

    // Caret of the text being edited.
    virtual void SetTextCaret(CPoint pagePoint, int ascent, int descent) = 0;
    virtual void ShowTextCaret() = 0;
    virtual void HideTextCaret() = 0;
    virtual void EnsureCaretVisible(CPoint pagePoint) = 0;
    // Input method: 0 while a character is being composed, 1 otherwise.
    virtual bool IsCompositionDone() const = 0;
    // Set when the view already put a finished input-method character into the text, so
    // that the same character arriving again as typed bytes is dropped.
    virtual bool IsResultInserted() const { return false; }
    virtual void ClearResultInserted() {}

    // The attributes new objects and attribute commands take.
    virtual const CCharAttr& GetCurrentCharAttr() const = 0;
    virtual const CColorAttr& GetCurrentTextFill() const = 0;
    virtual const CShapeAttr& GetCurrentShapeAttr() const = 0;
    virtual const CColorAttr& GetCurrentShapeFill() const = 0;
    // Take an object's attributes as current (refreshes the attribute window).
    virtual void SetCurrentCharAttr(const CCharAttr& attr) = 0;
    virtual void SetCurrentTextFill(const CColorAttr& fill) = 0;
    virtual void SetCurrentShapeAttr(const CShapeAttr& attr) = 0;
    virtual void SetCurrentShapeFill(const CColorAttr& fill) = 0;
    // Which fills the colour pane edits: 0 text, 1 shape.
    virtual void SetColorPaneTarget(int target) = 0;
};

// Selection marks and the drag tracker, given in page coordinates (the view maps them).
class IMarkPainter {
public:
    virtual ~IMarkPainter() = default;
    // White back-diagonal hatch, no pen, transparent background, XOR.
    virtual void XorHatchRect(const CRect& rect) = 0;
    // A resize handle: white pen, black brush, normal drawing.
    virtual void HandleBox(const CRect& rect) = 0;
    // 1-pixel grey (128, 128, 128) outline, no fill, XOR: a second drawing erases it.
    virtual void XorTrackerRect(const CRect& rect) = 0;
    virtual void XorTrackerEllipse(const CRect& rect) = 0;
};

// The undo manager of the active document.
class IUndoSink {
public:
    virtual ~IUndoSink() = default;
    virtual void RecordUndo(int kind, int page) = 0;
    virtual void DropLastUndo() = 0;
};

// Owner of a page array (the document): told when a page changed.
class IDocumentOwner {
public:
    virtual ~IDocumentOwner() = default;
    virtual void SetModifiedFlag(bool modified) = 0;
};

// Answers of a Yes / No / No-to-all question.
enum class PromptAnswer { yes, no, noToAll };

// Questions and choosers shown to the operator.
class IUserPrompt {
public:
    virtual ~IUserPrompt() = default;
    // A picture file; empty when the operator cancelled. The chooser starts in the folder
    // with `fileName` (a name without folder, may be empty) in its name box.
    virtual std::string ChoosePictureFile(const std::string& filter, const std::string& startFolder,
                                          const std::string& fileName) = 0;
    virtual PromptAnswer AskYesNoNoToAll(const std::string& text) = 0;
    virtual void ShowMessage(const std::string& text) = 0;
    // A path to save to; empty when cancelled.
    virtual std::string ChooseSavePath(const std::string& suggested) = 0;
};

// Modifier keys held right now.
class IKeyState {
public:
    virtual ~IKeyState() = default;
    virtual bool AltDown() const = 0;
    virtual bool ShiftDown() const = 0;
    virtual bool CtrlDown() const = 0;
};

// The application context as the model sees it. Every member may answer null.
class IAppContext {
public:
    virtual ~IAppContext() = default;
    // The undo manager of the active document; null when no document is active.
    virtual IUndoSink* ActiveUndo() = 0;
    virtual IPageView* ActiveView() = 0;
    virtual IUserPrompt* Prompt() = 0;
    virtual IKeyState* Keys() = 0;
};

// The context the model calls; null (no editor) until the editor installs one.
IAppContext* GetAppContext();
// Installs the context (null removes it); the caller keeps it alive while installed.
void SetAppContext(IAppContext* context);
