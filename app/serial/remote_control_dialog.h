// Remote Control: an automation system plays the active document over a serial line. START
// opens the line and loads the document; the automation peer's commands then play pages
// with a transition engine of this dialog's own.
#pragma once

#include <QDialog>
#include <QTimer>
#include <memory>

#include "platform/serial_port.h"
#include "platform/serial_reader.h"

class QLabel;
class QPushButton;
class CAutomationSession;
class CPlayoutStage;
class CRenderCanvas;
class CTransitionEngine;

class CRemoteControlDlg final : public QDialog {
    Q_OBJECT
public:
    enum ControlId : int { kStart = 1001, kStop = 1002, kSettings = 1003 };
    static constexpr int kTimerId = 40200;
    static constexpr int kBytesMessage = 10;  // a read of the line: count, bytes

    // Plays on serial port index `port` (0 is COM1).
    explicit CRemoteControlDlg(int port = 0, QWidget* parent = nullptr);
    ~CRemoteControlDlg() override;

    QPushButton* StartButton() const { return m_start; }
    QPushButton* StopButton() const { return m_stop; }
    QString SettingsText() const;
    const CAutomationSession* Session() const { return m_session.get(); }

    void OnStart();
    void OnStop();

protected:
    bool event(QEvent* event) override;
    void done(int result) override;

private:
    void Shut();

    int m_port;
    QPushButton* m_start;
    QPushButton* m_stop;
    QLabel* m_settings;
    QTimer m_timer;
    platform::CSerialPort m_line;
    platform::CSerialReader m_reader;
    std::unique_ptr<CTransitionEngine> m_engine;
    std::unique_ptr<CRenderCanvas> m_canvas;
    std::unique_ptr<CPlayoutStage> m_stage;
    std::unique_ptr<CAutomationSession> m_session;
    bool m_started = false;
};
