/*
 * Runs the outside scripture program as a child process and talks to it over a local socket server
 * named after this process id and board. A start opens the server first and passes the server's
 * full name in an environment variable, with the caption and exchange path as arguments.
 * Connections are taken only while the started process runs and, where the peer's process id can
 * be read, only from that process. Each complete line of two numbers carrying the answer code
 * becomes a private message to the answer target. Lines "activate" and "close" travel the other
 * way, to the peers.
 */
#include "app/scripture/scripture_link.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcessEnvironment>
#include <QSettings>

#ifdef __linux__
#include <sys/socket.h>
#include <sys/types.h>
#endif

#include "app/common/private_message.h"
#include "app/startup/qsettings_store.h"
#include "devices/runtime_state.h"
#include "devices/working_folders.h"

namespace {

// The link installed by SetScriptureLink; the destructor clears it only while it still points at
// that link.
CScriptureLink* g_scriptureLink = nullptr;

// A line from the program is short; anything longer is not ours.
constexpr qint64 kMaxLineBytes = 64;
constexpr int kCloseWaitMs = 1500;

// The process at the other end of a local socket, or 0 when it cannot be told.
qint64 PeerProcessId(const QLocalSocket& socket) {
#ifdef __linux__
    // On Linux the kernel reports the connected peer's process through SO_PEERCRED. Elsewhere, or
    // when the call fails, 0 means unknown.
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED,
                   &credentials, &size) == 0)
        return credentials.pid;
#else
    (void)socket;
#endif
    return 0;
}

}  // namespace

CScriptureLink* GetScriptureLink() {
    return g_scriptureLink;
}

void SetScriptureLink(CScriptureLink* link) {
    g_scriptureLink = link;
}

CScriptureLink::CScriptureLink(QObject* answerTarget, QObject* parent)
    : QObject(parent), m_answerTarget(answerTarget) {
    // The process and the board make the name unique among running editors.
    m_serverName = QStringLiteral("tovik-scripture-%1-%2")
                       .arg(QCoreApplication::applicationPid())
                       .arg(g_sysState.nBoard);
}

CScriptureLink::~CScriptureLink() {
    CloseProgram();
    if (g_scriptureLink == this) g_scriptureLink = nullptr;
}

QString CScriptureLink::ProgramPath() {
    QSettings settings(QSettings::SystemScope, kSettingsOrganization, "Lectorium");
    const QString path = settings.value("FindExeFilename").toString();
    // A longer value never named a program the original could start.
    if (path.toLocal8Bit().size() > kMaxPathBytes) return {};
    return path;
}

std::filesystem::path CScriptureLink::ExchangePath() {
    return g_tempDir / kExchangeFileName;
}

bool CScriptureLink::IsRunning() const {
    // A failed start resets the process, so both a null pointer and a finished process read as not
    // running.
    return m_process && m_process->state() != QProcess::NotRunning;
}

bool CScriptureLink::StartOrActivate(const QString& caption) {
    if (IsRunning()) {
        // Only peers already connected receive the line; a running program that has not connected
        // yet is not asked.
        SendToPeers("activate\n");
        return true;
    }
    const QString program = ProgramPath();
    // The server must be listening before the start, because the program learns the server's name
    // from its environment.
    if (program.isEmpty() || !Listen()) return false;
    const QString exchange = QString::fromStdString(ExchangePath().string());
    m_process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kServerVariable), m_server->fullServerName());
    m_process->setProcessEnvironment(environment);
    m_process->setProgram(program);
    m_process->setArguments({caption, exchange});
    // The program's own output is not the editor's business.
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardErrorFile(QProcess::nullDevice());
    connect(m_process.get(), &QProcess::finished, this, [this] { OnFinished(); });
    m_process->start();
    // waitForStarted blocks until the process has started or failed. On failure the shared process
    // id is cleared and nothing is kept.
    if (!m_process->waitForStarted()) {
        m_process.reset();
        g_sysState.hScriptureWnd = 0;
        return false;
    }
    // The arguments are recorded only after a successful start.
    m_lastArguments = {program, caption, exchange};
    // The shared handle holds the child's process id; OnFinished and CloseProgram set it back to
    // 0.
    g_sysState.hScriptureWnd = static_cast<intptr_t>(m_process->processId());
    return true;
}

bool CScriptureLink::Listen() {
    // A server that is already listening is reused, so repeated starts keep the same name and the
    // connected peers.
    if (m_server && m_server->isListening()) return true;
    m_server = std::make_unique<QLocalServer>();
    // Only this user's programs may answer.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A leftover server entry under the same name would make listen fail, so it is removed first.
    QLocalServer::removeServer(m_serverName);
    if (!m_server->listen(m_serverName)) {
        m_server.reset();
        return false;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] { OnNewConnection(); });
    return true;
}

void CScriptureLink::OnNewConnection() {
    // Drains every pending connection, since one signal may stand for several.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // Only the program this editor started may answer.
        const qint64 peer = PeerProcessId(*socket);
        // A peer id of 0 cannot be compared and is accepted while the program runs. A known id
        // other than the child's is refused.
        if (!IsRunning() || (peer != 0 && peer != m_process->processId())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Parenting to the link deletes the socket with the link at the latest; a disconnect
        // deletes it sooner, and the list then holds a null guard.
        socket->setParent(this);
        m_peers.emplace_back(socket);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Bytes may have arrived before readyRead was connected, so they are read now instead of
        // waiting for a signal that may not come.
        if (socket->bytesAvailable() > 0) OnReadyRead(socket);
    }
}

void CScriptureLink::OnReadyRead(QLocalSocket* socket) {
    while (socket->canReadLine()) {
        // readLine with the limit plus one takes at most 64 bytes, then surrounding whitespace is
        // trimmed. For example, "7000 1\n" splits into two parts and posts lParam 1.
        const QByteArray line = socket->readLine(kMaxLineBytes + 1).trimmed();
        const QList<QByteArray> parts = line.split(' ');
        bool codeOk = false, paramOk = false;
        // Anything other than exactly two space-separated numbers leaves a flag false and posts
        // nothing. For example, "7000" alone or "7000 1 2" is dropped.
        const int code = parts.size() == 2 ? parts[0].toInt(&codeOk) : 0;
        const qint64 lParam = parts.size() == 2 ? parts[1].toLongLong(&paramOk) : 0;
        if (codeOk && paramOk && code == kAnswerCode && m_answerTarget)
            PostPrivateMessage(m_answerTarget, WM_USER_SCRIPTURE, 0, static_cast<intptr_t>(lParam));
    }
    // A peer that sends no line feed within a short line is not the program.
    if (socket->bytesAvailable() > kMaxLineBytes) socket->abort();
}

void CScriptureLink::SendToPeers(const QByteArray& line) {
    for (const QPointer<QLocalSocket>& peer : m_peers)
        if (peer && peer->state() == QLocalSocket::ConnectedState) {
            // Flushing sends the line at once instead of waiting for the event loop to write it.
            peer->write(line);
            peer->flush();
        }
}

void CScriptureLink::OnFinished() {
    g_sysState.hScriptureWnd = 0;
    // Only peers whose sockets are already deleted are dropped; sockets still connected stay
    // listed.
    std::erase_if(m_peers, [](const QPointer<QLocalSocket>& peer) { return peer.isNull(); });
}

void CScriptureLink::CloseProgram() {
    if (IsRunning()) {
        SendToPeers("close\n");
        // The program is asked first, then terminated, and killed only if it is still running
        // after that.
        if (!m_process->waitForFinished(kCloseWaitMs)) {
            m_process->terminate();
            if (!m_process->waitForFinished(kCloseWaitMs)) {
                m_process->kill();
                m_process->waitForFinished(kCloseWaitMs);
            }
        }
    }
    // Disconnecting first means the finished signal no longer reaches this link while the process
    // object is destroyed.
    if (m_process) m_process->disconnect(this);
    m_process.reset();
    g_sysState.hScriptureWnd = 0;
    for (const QPointer<QLocalSocket>& peer : m_peers)
        if (peer) peer->abort();
    m_peers.clear();
    if (m_server) m_server->close();
    m_server.reset();
}
