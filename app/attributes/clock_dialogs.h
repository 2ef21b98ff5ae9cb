// The property dialogs of a new clock: "Clock/Timer Property" for a clock or counter and
// "Resident Clock Property" for a resident clock. Both show a live sample of the text and
// refuse a format that gives no text.
#pragma once

#include <QDialog>
#include <ctime>
#include <string>

class CNumField;
class QButtonGroup;
class QComboBox;
class QLabel;

// "(hh:mm:ss)" of |s| with "-" in front of a negative value.
QString SecondsText(int seconds);

extern const char kInvalidFormatMessage[];

// What both dialogs share: the sample, the clock format list, the notation and OK.
class CClockSampleDlg : public QDialog {
    Q_OBJECT
public:
    // The format (code page 949 bytes).
    ~CClockSampleDlg() override;

    const std::string& GetFormat() const { return m_format; }
    QString GetSampleText() const;

    void accept() override;

protected:
    CClockSampleDlg(QWidget* parent, std::time_t now, int formatTop, int formatLabelLeft,
                    int formatLeft);
    // The sample and what else the controls show, from the values.
    virtual void LoadControls() = 0;
    // Finishes building once the variant's controls exist.
    void Initialise();
    void SetFormat(const QString& text);
    void ShowSample(const std::string& sample);

    std::string m_format = "h:mm";
    std::tm m_time{};
    QComboBox* m_clockFormats;  // 1004
    QLabel* m_sample;           // 1027
    bool m_loading = false;
    bool m_initialised = false;
};

class CClockDlg : public CClockSampleDlg {
    Q_OBJECT
public:
    enum Mode { kClock = 0, kTimer = 1 };

    explicit CClockDlg(QWidget* parent = nullptr, std::time_t now = std::time(nullptr));

    int GetMode() const { return m_mode; }
    int GetDuration() const { return m_duration; }  // seconds; 0 is no limit
    int GetStart() const { return m_start; }
    int GetEnd() const { return m_end; }

protected:
    void LoadControls() override;

private:
    void ReadFields();
    void OnModeClicked(int mode);
    void OnDurationEdited();
    void OnStartOrEndEdited();

    int m_mode = kClock;
    int m_duration = 0;
    int m_start = 9;
    int m_end = 1;
    QButtonGroup* m_modeGroup;
    QComboBox* m_timerFormats;  // 1028
    CNumField* m_durationField;
    CNumField* m_startField;
    CNumField* m_endField;
    QLabel* m_durationText;  // 1021
    QLabel* m_startText;     // 1023
    QLabel* m_endText;       // 1022
};

class CResidentClockDlg : public CClockSampleDlg {
    Q_OBJECT
public:
    explicit CResidentClockDlg(QWidget* parent = nullptr, std::time_t now = std::time(nullptr));

protected:
    void LoadControls() override;
};
