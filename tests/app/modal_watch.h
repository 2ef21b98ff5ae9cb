// Answers the next modal dialog of a type once it is shown, however late that is.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <filesystem>
#include <memory>

// The watch ends with the answer or when the returned timer goes.
template <class D, class F>
std::unique_ptr<QTimer> WhenModal(F answer) {
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(5);
    QTimer* t = timer.get();
    QObject::connect(t, &QTimer::timeout, [t, answer] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        t->stop();
        answer(dialog);
    });
    t->start();
    return timer;
}

// Chooses the file in the next file dialog.
inline std::unique_ptr<QTimer> ChooseInFileDialog(const std::filesystem::path& file) {
    return WhenModal<QFileDialog>([file](QFileDialog* dialog) {
        dialog->selectFile(QString::fromStdString(file.string()));
        static_cast<QDialog*>(dialog)->accept();
    });
}
