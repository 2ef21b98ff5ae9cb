// A stand-in for the scripture-search program: it logs its arguments, copies the verses
// file named by FAKE_SCRIPTURE_SOURCE (when set) to the exchange path, answers the editor
// with FAKE_SCRIPTURE_LPARAM and then logs every request until asked to close.
#include <QCoreApplication>
#include <QFile>
#include <QLocalSocket>
#include <QTextStream>

namespace {

void Log(const QString& line) {
    QFile log(qEnvironmentVariable("FAKE_SCRIPTURE_LOG"));
    if (!log.open(QIODevice::Append | QIODevice::Text)) return;
    QTextStream(&log) << line << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    Log(QStringLiteral("args %1").arg(args.size()));
    for (const QString& arg : args) Log(QStringLiteral("arg ") + arg);
    if (args.size() != 3) return 2;

    QLocalSocket socket;
    socket.connectToServer(qEnvironmentVariable("TOVIK_SCRIPTURE_SERVER"));
    if (!socket.waitForConnected(5000)) {
        Log(QStringLiteral("no server"));
        return 3;
    }
    const QString source = qEnvironmentVariable("FAKE_SCRIPTURE_SOURCE");
    if (!source.isEmpty()) {
        QFile::remove(args[2]);
        QFile::copy(source, args[2]);
    }
    const QByteArray lParam = qgetenv("FAKE_SCRIPTURE_LPARAM");
    socket.write("7000 " + (lParam.isEmpty() ? QByteArray("0") : lParam) + "\n");
    socket.flush();
    Log(QStringLiteral("answered"));

    QObject::connect(&socket, &QLocalSocket::readyRead, [&] {
        while (socket.canReadLine()) {
            const QByteArray request = socket.readLine().trimmed();
            Log(QStringLiteral("request ") + QString::fromLatin1(request));
            if (request == "close") app.quit();
        }
    });
    QObject::connect(&socket, &QLocalSocket::disconnected, &app, &QCoreApplication::quit);
    return app.exec();
}
