// Picking a file in a file dialog as the operator would, however late its folder is read.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/modal_watch.h"

// Clicks the file `name` in the list of a file dialog once the folder has been read; false
// when it never shows.
inline bool ClickFileIn(QFileDialog* dialog, const QString& name) {
    // The list or the detail view, whichever the dialog shows.
    QAbstractItemView* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
    if (!list || !list->isVisible())
        list = dialog->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
    if (!list) return false;
    QModelIndex found;
    const bool listed = QTest::qWaitFor(
        [&] {
            const QAbstractItemModel* model = list->model();
            for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
                const QModelIndex index = model->index(row, 0, list->rootIndex());
                if (index.data().toString() == name) {
                    found = index;
                    return true;
                }
            }
            return false;
        },
        20000);
    if (!listed) return false;
    list->scrollTo(found);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(found).center());
    return list->currentIndex() == found;
}
