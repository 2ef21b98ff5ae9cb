// The link to the outside scripture-search program: it is started with the editor's caption
// and the exchange file, and tells the editor over a local socket that the chosen verses are
// in the exchange file. Each editor instance listens under a name of its own.
#pragma once

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <memory>
#include <vector>

class QLocalServer;
class QLocalSocket;

class CScriptureLink : public QObject {
    Q_OBJECT
public:
    // The answer's code; lParam 1 asks for a crawl page without margins.
    static constexpr int kAnswerCode = 7000;
    // The program finds the editor's socket under this environment variable.
    static constexpr const char* kServerVariable = "TOVIK_SCRIPTURE_SERVER";
    // The longest program path taken from the settings, in bytes.
    static constexpr int kMaxPathBytes = 260;
    static constexpr const char* kExchangeFileName = "bible.txt";

    // `answerTarget` receives each answer as a private message (the main frame).
    explicit CScriptureLink(QObject* answerTarget, QObject* parent = nullptr);
    ~CScriptureLink() override;
    CScriptureLink(const CScriptureLink&) = delete;
    CScriptureLink& operator=(const CScriptureLink&) = delete;

    // The program path from the settings; empty when the value is missing, empty or too long.
    static QString ProgramPath();
    // The exchange file in this instance's temporary folder.
    static std::filesystem::path ExchangePath();

    // Starts the program with the caption, or brings the running one forward. False when
    // nothing was started (no setting, or the start failed); nothing is reported then.
    bool StartOrActivate(const QString& caption);
    // The program we started is still running.
    bool IsRunning() const;
    // The name this instance listens under.
    QString ServerName() const { return m_serverName; }
    // The arguments of the last start (program path first).
    QStringList LastArguments() const { return m_lastArguments; }

    // Asks the program to close and ends it if it does not (the editor's exit).
    void CloseProgram();

private:
    bool Listen();
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);
    void SendToPeers(const QByteArray& line);
    void OnFinished();

    QObject* m_answerTarget;
    QString m_serverName;
    std::unique_ptr<QLocalServer> m_server;
    std::unique_ptr<QProcess> m_process;
    std::vector<QPointer<QLocalSocket>> m_peers;
    QStringList m_lastArguments;
};

// The link of the running editor (null before it is installed and after it is gone).
CScriptureLink* GetScriptureLink();
void SetScriptureLink(CScriptureLink* link);
