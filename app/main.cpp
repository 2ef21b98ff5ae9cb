// Entry point of the program.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Orvane");
    QApplication::setApplicationName("MiravelltoneTovik");
    QMainWindow frame;
    frame.setWindowTitle("Miravelltone Tovik");
    frame.resize(1024, 768);
    frame.show();
    return app.exec();
}
