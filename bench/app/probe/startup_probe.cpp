// Starts a program in this process and reports on file descriptor 3 when its main window
// first paints, then ends it as an operator would: "program" is Miravelltone Tovik from its
// own main, "hello" a Qt Widgets hello world (a main window with a menu and a label), the
// start-up benchmark's reference.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "app/startup/program_main.h"

namespace {

// Watches the paints of the program's widgets: the first one inside a main window (not the
// splash) is reported once, and that window closed as the operator would close it.
class FirstPaint : public QObject {
public:
    FirstPaint() { QApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (m_reported || event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
        auto* window = qobject_cast<QMainWindow*>(static_cast<QWidget*>(watched)->window());
        if (!window) return false;
        m_reported = true;
        const char line[] = "painted\n";
        [[maybe_unused]] const ssize_t n = ::write(3, line, sizeof line - 1);
        QTimer::singleShot(0, window, [w = QPointer<QMainWindow>(window)] {
            if (w) w->close();
        });
        return false;
    }

private:
    bool m_reported = false;
};

int Hello(int argc, char** argv) {
    QApplication application(argc, argv);
    FirstPaint watch;
    QMainWindow window;
    window.menuBar()->addMenu("&File")->addAction("E&xit", &window, &QWidget::close);
    window.setCentralWidget(new QLabel("Hello, world"));
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const bool hello = std::strcmp(argv[1], "hello") == 0;
    // The mode word is the probe's own, not the program's.
    argv[1] = argv[0];
    if (hello) return Hello(argc - 1, argv + 1);
    std::unique_ptr<FirstPaint> watch;
    return ProgramMain(argc - 1, argv + 1, [&] { watch = std::make_unique<FirstPaint>(); });
}
