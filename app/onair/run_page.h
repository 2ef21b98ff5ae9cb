// "송출", the run settings page of the attribute sheet: play mode, start and end page,
// repeat count and delay of the active document's run. Pages are shown from 1; every
// change goes into the document at once.
#pragma once

#include <QWidget>

#include "app/frame/context_hooks.h"
#include "model/run_settings.h"

class QComboBox;
class QSpinBox;

enum RunPageControl : int {
    ID_RUN_MODE = 40067,
    ID_RUN_START = 40068,
    ID_RUN_END = 40069,
    ID_RUN_REPEAT = 40070,
    ID_RUN_DELAY = 40071,
};

class CRunPage : public QWidget, public IRunSettingsPage {
public:
    static constexpr const char* kTitle = "송출";
    static constexpr const char* kModeNames[] = {"수동 (In/Out)", "수동 (In)",   "자동 (In/Out)",
                                                 "자동 (In)",     "컷 (In/Out)", "컷 (In)"};

    // Registers itself with the application context until it goes.
    explicit CRunPage(QWidget* parent = nullptr);
    ~CRunPage() override;

    void SetEndPageLimit(int pageCount) override;
    void LoadFromDocument(const CVexalDoc& doc) override;
    RunSettings GetValues() const override { return m_values; }

    QSpinBox* Spin(int id) const;
    QComboBox* ModeCombo() const { return m_mode; }

private:
    // The values into the controls (ranges from the values), or the controls into the values.
    void DoDataExchange(bool save);
    // A control changed: into the values and the active document.
    void OnChange();

    QComboBox* m_mode;
    QSpinBox* m_start;
    QSpinBox* m_end;
    QSpinBox* m_repeat;
    QSpinBox* m_delay;
    RunSettings m_values;
    int m_pageCount = 0;
    bool m_bInitialized = false;
};
