// "송출창", the on-air bar: loads the active document into the playout engine and runs it,
// takes, pauses, skips and stops, clears the output and snaps the edited page on air. It
// shows the page on air and the page prepared next with their transitions, lets the
// operator choose the next page with the scroll bar or by number on the numeric keypad,
// opens the preview window and keeps the keypad remote's display current.
//
// The playout engine reports from its run thread; the bar re-posts every report to itself
// (WM_USER+108), and the keyboard hook and the keypad remote post keys (WM_USER+111), so
// that all of it is handled on the GUI thread.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>

#include "app/frame/command_target.h"
#include "app/frame/context_hooks.h"
#include "app/onair/thumb_button.h"
#include "app/onair/wheel_notches.h"
#include "app/view/view_hooks.h"
#include "playout/playout_listener.h"

class CPage;
class CPreviewWindow;
class CRunBarKeyboardHook;
class IKeypadDisplay;
class IRunBarHost;
class QPushButton;
class QScrollBar;
class QTimer;
class QToolButton;

// Command ids of the bar's controls.
enum RunBarCommand : int {
    ID_RUN_SCROLL = 40061,
    ID_RUN_PLAY = 40062,
    ID_RUN_PAUSE = 40063,
    ID_RUN_STOP = 40064,
    ID_RUN_CLEAR = 40065,
    ID_RUN_SNAP_ON = 40066,
    ID_RUN_TYPED_PAGE = 40079,
    ID_RUN_PREVIEW = 40081,
};

// The scroll bar's requests, as the bar maps them onto the next page.
enum RunBarScroll : int {
    SCROLL_LINE_LEFT,
    SCROLL_LINE_RIGHT,
    SCROLL_PAGE_LEFT,
    SCROLL_PAGE_RIGHT,
    SCROLL_THUMB,  // thumb position and thumb track
    SCROLL_RIGHT_END,
    SCROLL_END,  // end of scroll: the bar's own position
    SCROLL_OTHER,
};

class CRunBar : public QWidget,
                public IPlayoutListener,
                public IOnAirButton,
                public ICommandTarget,
                public IPreviewHost {
public:
    static constexpr const char* kTitle = "송출창";
    static constexpr int kWidth = 308;
    static constexpr int kHeight = 175;

    // Without a host, the application context is the editor around the bar.
    explicit CRunBar(QWidget* parent = nullptr, IRunBarHost* host = nullptr);
    ~CRunBar() override;

    // Commands.
    void OnPlayTake();
    void OnPause();
    void OnStop();
    void OnClear();
    void OnSnapOn();
    void ShowPreviewWindow() override;
    void ClosePreviewWindow() override;
    // The editing view's canvas changed under the preview window.
    void RepaintPreview() override;
    bool IsPreviewWindowShown() const override { return m_bPreviewShown; }
    void FollowActiveView() override;
    // Enables the commands for the engine's state now.
    void UpdateCommands();
    bool IsCommandEnabled(int id) const;

    // Loads the active document and starts the run, waiting for the first take; false when
    // nothing was started.
    bool StartPlayback();
    void OnHScroll(int request, int position = 0);
    // The scroll bar shows the page that airs next: the one prepared, or the one chosen.
    void ShowNextPage(int index);
    // The editor's snap-on take shows its page here.
    void SetOnAirThumbnail(int number, const uint16_t* pixels);
    void ShowOnAir(int pageIndex, const CPageThumbnail& thumbnail) override;

    void SetKeypadDisplay(IKeypadDisplay* display) { m_keypad = display; }
    // Every playout report is also posted on there.
    void SetForwardWindow(QObject* window) { m_forward = window; }

    // The View menu's preview command (F12) opens and closes the preview window.
    bool OnUpdateCommand(int id, CCmdUI& ui) override;
    bool OnCommand(int id) override;

    // The engine's reports (run thread).
    void Notify(int code, int page) override;
    void ReportError(const std::string& message) override;
    void ShowPreview(const CArgbSurface& image) override;
    void RestorePreview() override;

    // What the bar shows.
    const CThumbButton& PreparedThumb() const { return *m_preparedThumb; }
    const CThumbButton& OnAirThumb() const { return *m_onAirThumb; }
    int GetTypedNumber() const { return m_typed; }
    QString TypedLabel() const { return m_typedLabel->text(); }
    QScrollBar* ScrollBar() const { return m_scroll; }
    CPreviewWindow* PreviewWindow() const;
    bool IsPreviewShown() const { return m_bPreviewShown; }
    // The in-effect and out-effect icons shown (null pixmaps when cleared).
    QPixmap InEffectIcon() const;
    QPixmap OutEffectIcon() const;
    QPushButton* Button(int id) const;

protected:
    bool event(QEvent* event) override;
    // The wheel over the scroll bar.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void OnPlayoutMessage(int code, int page);
    void OnPrepared(int page);
    void OnRunFinished();
    void OnKeypadKey(int key);
    void OnTypedDigit(int digit);
    void OnTypedEnter();
    // Renders the run's page (null: nothing) into the preview board, line by line.
    void ShowOnPreviewDevice(CPage* page);
    // Builds the strip caches of the run's range page by page behind a progress display;
    // false when one failed (reported).
    bool BuildStripCaches(int start, int end);
    void UnloadRun();
    void PointPreviewAtView();
    // During a run the preview window shows the page prepared next, not the editing.
    static bool RunFeedsPreview();
    void ShowError(const QString& text);
    void SetEffectIcons(int inEffect, int outEffect);
    void ClearEffectIcons();
    // The keypad display when one is connected.
    IKeypadDisplay* Keypad() const;

    IRunBarHost* m_host;
    std::unique_ptr<IRunBarHost> m_ownHost;
    CThumbButton* m_preparedThumb;
    CThumbButton* m_onAirThumb;
    QLabel* m_inIcon;
    QLabel* m_outIcon;
    QToolButton* m_previewButton;
    QScrollBar* m_scroll;
    QLabel* m_startLabel;
    QLabel* m_typedLabel;
    QLabel* m_endLabel;
    QPushButton* m_play;
    QPushButton* m_pause;
    QPushButton* m_stop;
    QPushButton* m_clear;
    QPushButton* m_snapOn;
    QTimer* m_commandTimer;

    int m_typed = -1;
    CWheelNotches m_wheel;
    // The page the scroll bar shows, or shows once the operator's drag ends.
    int m_nextShown = 0;
    // Owned by the main frame once shown (so that it stays in front of it), else by the bar;
    // the bar deletes it unless the frame already has.
    QPointer<CPreviewWindow> m_preview;
    bool m_bPreviewShown = false;
    std::unique_ptr<CRunBarKeyboardHook> m_hook;
    IKeypadDisplay* m_keypad = nullptr;
    QPointer<QObject> m_forward;
};
