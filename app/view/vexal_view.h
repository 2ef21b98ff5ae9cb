// The editing view: the document's current page scaled into the window, kept as an
// off-screen render and a scaled display image that only their dirty parts refresh, with the
// guides, grid, selection marks, trackers and caret drawn over it. Mouse, keyboard, input
// method, the page and object commands and the clipboard act on the current page.
#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <any>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/frame/command_target.h"
#include "app/view/view_commands.h"
#include "app/view/view_layout.h"
#include "model/editor_hooks.h"
#include "model/page_effect.h"
#include "render/char_attr.h"
#include "render/color_attr.h"
#include "render/shape_attr.h"

class CCaretBlink;
class CObjectTip;
class CPage;
class CRenderCanvas;
class CScaledPreview;
class CTextObject;
class CVexalDoc;
class QMimeData;
class CTrackerOverlay;

class CVexalView : public QAbstractScrollArea, public IPageView, public ICommandTarget {
    Q_OBJECT
public:
    explicit CVexalView(CVexalDoc* doc, QWidget* parent = nullptr);
    ~CVexalView() override;

    CVexalDoc* GetDocument() const { return m_doc; }
    int GetCurrentPageIndex() const { return m_currentPage; }
    // Null between pages.
    CPage* GetCurrentPage() const { return m_page; }
    // Makes page n current; one past the last appends a page there. The page at n is shown
    // even when n was the index already (pages went in or out in front of it).
    void SetCurrentPage(int n);
    // Whether page n is the page shown.
    bool IsShowing(int n) const;
    // The defaults, then this view becomes the active one and shows the first page.
    void OnInitialUpdate();

    const CPageEffect& GetViewEffect() const { return m_effect; }
    void SetViewEffect(const CPageEffect& effect) { m_effect.CopyFrom(effect); }
    // The page's transition record into the view's; the scroll range follows the page type.
    void SyncPageEffect();

    // The canvas the current page is rendered into.
    CRenderCanvas& GetCanvas() { return *m_canvas; }
    virtual IPageView* AsPageView() { return this; }

    // Everything again: the canvas, the display image and the thumbnail.
    void RedrawAll();
    void OnUpdate() { RedrawAll(); }
    static void UpdateAllViewsOf(CVexalDoc* doc);
    // Renders the canvas's dirty part and rescales the display image's.
    void FlushCanvas();
    // Brings the current page's thumbnail up to date from the canvas (its dirty part only).
    void UpdatePageThumbnail();

    CPoint GetScrollOrigin() const { return m_origin; }
    void ScrollToOrigin(CPoint origin);
    // Scrolls by a frame distance, clamped to what the bars allow.
    void OnScrollBy(int dx, int dy);
    CSize GetScrollSize() const { return m_scrollSize; }
    DisplayLayout GetDisplayLayout() const { return m_layout; }
    ViewMapping GetMapping() const;

    void SetGuidesShown(bool shown);
    void SetGridShown(bool shown);
    bool AreGuidesShown() const { return m_guidesShown; }
    bool IsGridShown() const { return m_gridShown; }
    void SetPreviewShown(bool shown) { m_previewShown = shown; }
    bool IsPreviewShown() const { return m_previewShown; }

    int GetEditMode() const { return m_editMode; }
    int GetDrawingMode() const { return m_drawingMode; }
    QString GetStatusText(int pane) const;
    // Board, page and area into the status bar, when this is the active view.
    void ShowStatus();
    bool IsCaretVisible() const;
    // Whether the blinking caret is in its lit phase (it blinks only while visible).
    bool IsCaretLit() const;
    const CCaretBlink& GetCaretBlink() const { return *m_blink; }
    const CObjectTip& GetObjectTip() const { return *m_tip; }
    CRect GetCaretRect() const { return m_caretRect; }
    // The trackers shown over the display (frame coordinates), for what a drag shows.
    const CTrackerOverlay& GetTrackerOverlay() const { return *m_trackers; }
    // Renders of the canvas since the view was built (dirty parts counted once each).
    int GetCanvasRenderCount() const { return m_canvasRenders; }

    // IPageView.
    void InvalidatePageRect(const CRect& rect) override;
    void AddCanvasDirtyRect(const CRect& pageRect) override;
    CPoint GetCanvasOrigin() const override { return m_origin; }
    void SetTextCaret(CPoint pagePoint, int ascent, int descent) override;
    void ShowTextCaret() override;
    void HideTextCaret() override;
    void EnsureCaretVisible(CPoint pagePoint) override;
    bool IsCompositionDone() const override { return m_compositionDone; }
    bool IsResultInserted() const override { return m_resultInserted; }
    void ClearResultInserted() override { m_resultInserted = false; }
    const CCharAttr& GetCurrentCharAttr() const override { return *m_charAttr; }
    const CColorAttr& GetCurrentTextFill() const override { return *m_textFill; }
    const CShapeAttr& GetCurrentShapeAttr() const override { return *m_shapeAttr; }
    const CColorAttr& GetCurrentShapeFill() const override { return *m_shapeFill; }
    void SetCurrentCharAttr(const CCharAttr& attr) override;
    void SetCurrentTextFill(const CColorAttr& fill) override;
    void SetCurrentShapeAttr(const CShapeAttr& attr) override;
    void SetCurrentShapeFill(const CColorAttr& fill) override;
    void SetColorPaneTarget(int target) override;
    int GetColorPaneTarget() const { return m_colorPaneTarget; }

    // Commands (view_commands.cpp): DoCommand runs one by id when it is enabled.
    bool DoCommand(int id);
    bool IsCommandEnabled(int id) const;
    bool IsCommandChecked(int id) const;
    void OnPageFirst();
    void OnPagePrevious();
    void OnPageNext();
    void OnPageLast();
    void OnPageNew();
    void OnPageCut();
    void OnPageCopy();
    void OnPagePaste();
    void OnInsertImage();
    void OnInsertBackImage();
    void OnInsertClock();
    void OnGroup();
    void OnUngroup();
    void OnTextAlign(int alignment);
    void OnSameSize(int bits);
    // Placement of the selection for 32772, 32774 or 32776; code 0 asks with the palette.
    void PlaceSelection(int commandId, int code);
    void OnZOrder(int mode);
    void OnSelectMode();
    void OnTextMode();
    void OnShapeMode();
    void OnCharSize(int commandId);
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnEditDelete();
    void OnEditUndo();
    void OnEditRedo();
    void OnViewGuides();
    void OnViewGrid();
    void OnPreviewWindow();
    // The main frame's command routing: the view's commands with their states.
    bool OnUpdateCommand(int id, CCmdUI& ui) override;
    bool OnCommand(int id) override;
    bool OnToolbarDropDown(int id) override;
    // Whether the clipboard holds what Paste would paste.
    bool CanPaste() const;

    // A drop of data on the view at a window point: a fill record on an object gives the
    // object that face fill. False when refused.
    bool DropData(QPoint windowPoint, const QMimeData* data);

    // Keypad take and clear (Enter and the decimal key); nothing while a run is loaded.
    void OnKeypadKey(int key);

signals:
    void statusChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class CViewUndoTarget;
    struct Tracking {
        int mode = 0;  // 0 none, 1 marquee, 2 move or resize, 3 size a new object
        int keyFlags = 0;
        CPoint start;
        int handle = 0;
        int threshold = 0;
        int lastFlags = 0;
        CPoint lastPoint;
        CPoint lastOffset;
        bool dragStarted = false;
        bool reselect = false;
    };

    void ApplyDefaultAttributes();
    void UpdateScrollBars();
    void UpdateScrollExtent(CPoint origin, int pageType);
    void PlaceCaret();
    void RepaintCaret();
    void CopyCanvasToOutput();
    // The frame's place on the canvas at the view's origin.
    CRect CanvasFrame() const;
    void LeavePage();
    // The page is about to go: the view shows none.
    void ForgetCurrentPage();
    // Goes to page n through the application context when this is the active view.
    void GoTo(int n);
    // Key flags of the modifiers: 4 Shift, 8 Ctrl (as the trackers take them).
    static int KeyFlags(Qt::KeyboardModifiers modifiers);
    CPoint FramePoint(QPoint windowPoint) const;
    CTextObject* CurrentText() const;
    void RefreshAttributeSheet();

    // Mouse (view_mouse.cpp).
    void OnLButtonDown(CPoint point, Qt::KeyboardModifiers modifiers);
    void OnLButtonUp(CPoint point, Qt::KeyboardModifiers modifiers);
    void OnMouseMove(CPoint point, Qt::KeyboardModifiers modifiers);
    void BeginTracking(int mode, CPoint point, int handle, int threshold,
                       Qt::KeyboardModifiers modifiers);
    void TrackTo(CPoint point, Qt::KeyboardModifiers modifiers, bool final);
    void EndTracking();
    void CancelTracking();
    void UpdateCursor(CPoint point, Qt::KeyboardModifiers modifiers);
    void SetCursorKind(int kind);
    void RepaintTrackers(const CRect& frameArea, bool ellipse);

    // Keyboard (view_keyboard.cpp).
    bool HandleViewKey(QKeyEvent* event);
    void MoveSelection(int dx, int dy);
    void TypeText(const QString& text);

    // Painting (view_paint.cpp).
    void PaintOverlays(QPainter& painter, const QRect& area);
    void PaintGuides(QPainter& painter);
    void PaintGrid(QPainter& painter);

    // Clipboard (view_clipboard.cpp).
    QMimeData* MakeClipboardData();
    bool PasteFrom(const QMimeData* data);

    // Private messages from the attribute window (view_messages.cpp).
    void OnPrivateMessage(int message, intptr_t wParam, intptr_t lParam, const std::any& record);
    void ApplyDroppedFill(CPoint point, const QByteArray& bytes);

    CVexalDoc* m_doc;
    bool m_compositionDone = true;
    bool m_hasFocus = false;
    int m_editMode = EDIT_TEXT;
    int m_drawingMode = EDIT_TEXT;
    bool m_guidesShown = false;
    bool m_gridShown = false;
    bool m_caretShown = false;
    bool m_previewShown = false;
    int m_caretAscent = 0;
    int m_caretDescent = 0;
    CPoint m_caretPoint;
    CRect m_caretRect;
    bool m_resultInserted = false;
    // The composing characters shown by the input method.
    QString m_preedit;
    CPage* m_page = nullptr;
    int m_currentPage = -1;
    std::unique_ptr<CRenderCanvas> m_canvas;
    std::unique_ptr<CScaledPreview> m_display;
    CPageEffect m_effect;
    std::unique_ptr<CCharAttr> m_charAttr;
    std::unique_ptr<CColorAttr> m_textFill;
    std::unique_ptr<CShapeAttr> m_shapeAttr;
    std::unique_ptr<CColorAttr> m_shapeFill;
    int m_colorPaneTarget = 0;
    std::unique_ptr<CObjectTip> m_tip;
    std::unique_ptr<CCaretBlink> m_blink;
    CSize m_scrollSize;
    CPoint m_origin;
    DisplayLayout m_layout;
    int m_lineSize = 27;
    bool m_settingBars = false;

    // Input state.
    bool m_leftDown = false;
    bool m_rightHeld = false;
    bool m_rightPress = false;
    bool m_altAtPress = false;
    Tracking m_track;
    bool m_textDragSelect = false;
    CPoint m_anchor{-100, -100};
    bool m_objectDrag = false;
    int m_cursorKind = 0;
    bool m_clickOnEmpty = false;
    bool m_newTextCreated = false;
    bool m_newShapeCreated = false;
    bool m_pressHitNothing = false;
    std::unique_ptr<CTrackerOverlay> m_trackers;
    int m_canvasRenders = 0;
};
