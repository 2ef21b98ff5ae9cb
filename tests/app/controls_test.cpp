// The font combo, the dialog pane, the floating dialog and the folder chooser.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include "app/controls/dialog_pane.h"
#include "app/controls/float_dialog.h"
#include "app/controls/folder_dialog.h"
#include "app/controls/font_combo.h"
#include "render/font_list.h"
#include "tests/app/qt_application.h"
#include "tests/support/temp_folder.h"

namespace {

// Paints each item through the combo's delegate in two passes and counts the pictures held by
// CFontItemPictures to show faces are drawn once and cached.
TEST(FontComboTest, ListsTheInstalledFacesEachInItsOwnFontDrawnOnce) {
    TestApplication();
    CFontCombo combo;
    combo.FillFromFontList();
    ASSERT_EQ(combo.count(), g_fontList.GetCount());
    ASSERT_GT(combo.count(), 0);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 200, 24);
    // The size hint's height follows the option's rectangle, 24 here.
    EXPECT_EQ(combo.Delegate()->sizeHint(option, combo.model()->index(0, 0)).height(), 24);
    QImage image(200, 24, QImage::Format_ARGB32);
    QPainter painter(&image);
    CFontItemPictures& pictures = CFontItemPictures::Instance();
    int drawn = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < combo.count(); ++i) {
            const QModelIndex index = combo.model()->index(i, 0);
            // Item 0 is drawn selected and the rest unselected, so the first pass draws pictures
            // in both states.
            option.state = i == 0 ? QStyle::State_Selected : QStyle::State_None;
            combo.Delegate()->paint(&painter, option, index);
        }
        // Each face's picture is drawn once, however often the list is drawn.
        if (pass == 0) drawn = pictures.Count();
        EXPECT_EQ(pictures.Count(), drawn);
    }
    // Every item was drawn at least once, so the cache holds at least one picture per item.
    EXPECT_GE(drawn, combo.count());
    // The other colour's pictures are drawn while the program is idle.
    QTRY_VERIFY_WITH_TIMEOUT(pictures.AheadDone(), 60000);
    EXPECT_GE(pictures.Count(), 2 * combo.count() - 1);
    const int ahead = pictures.Count();
    for (int i = 0; i < combo.count(); ++i) {
        option.state = QStyle::State_Selected;
        combo.Delegate()->paint(&painter, option, combo.model()->index(i, 0));
    }
    // Drawing every item selected after the idle work adds no picture: all of them already exist.
    EXPECT_EQ(pictures.Count(), ahead);
    // The first item is drawn: its text colour lies in the picture, not the background's.
    const QImage& first = pictures.Picture(CFontComboDelegate::ItemOf(combo.model()->index(0, 0)),
                                           QColor(Qt::black), 24);
    bool inked = false;
    for (int y = 0; y < first.height() && !inked; ++y)
        for (int x = 0; x < first.width() && !inked; ++x) inked = qAlpha(first.pixel(x, y)) > 128;
    EXPECT_TRUE(inked);
    const QString family = combo.itemData(0, CFontCombo::kFamilyRole).toString();
    EXPECT_EQ(combo.Delegate()->FontOf(family).family(), family);
    // FontOf gives the family asked for at 16 points.
    EXPECT_EQ(combo.Delegate()->FontOf(family).pointSize(), 16);
    // A Korean face shows its Korean name.
    const int nanum = combo.findText(QStringLiteral("나눔고딕"));
    // The Korean entry is only required when g_fontList finds this name; on machines without it
    // the check is skipped.
    if (g_fontList.FindName("\xB3\xAA\xB4\xAE\xB0\xED\xB5\xF1") >= 0) {
        EXPECT_GE(nanum, 0);
    }
}

TEST(DialogPaneTest, EnterAndEscapeNeverCloseIt) {
    TestApplication();
    QWidget parent;
    parent.resize(300, 200);
    parent.show();
    auto* pane = new CDialogPane;
    // The last two arguments are right and bottom: (10, 20, 110, 80) gives a 100 x 60 pane at (10,
    // 20), as the next check shows.
    ASSERT_TRUE(pane->Create(10, 20, 110, 80, &parent));
    auto* label = new QLabel(QStringLiteral("x"), pane);
    EXPECT_EQ(pane->geometry(), QRect(10, 20, 100, 60));
    EXPECT_EQ(pane->parentWidget(), &parent);
    QTest::keyClick(pane, Qt::Key_Escape);
    QTest::keyClick(pane, Qt::Key_Return);
    // After Escape and Return the pane is still shown.
    EXPECT_TRUE(pane->isVisible());
    QFont font(QStringLiteral("DejaVu Sans"), 13);
    pane->SetFontAll(font);
    // SetFontAll reached the child label as well as the pane.
    EXPECT_EQ(label->font().pointSize(), 13);
}

TEST(FloatDialogTest, ClosingHidesAndShowingRestores) {
    TestApplication();
    QWidget owner;
    owner.show();
    CFloatDialog dialog;
    ASSERT_TRUE(dialog.Create(QStringLiteral("Colours"), QRect(50, 60, 220, 140), false, &owner));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Colours"));
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    // Either close() refuses or it hides the dialog; both end with the dialog hidden.
    EXPECT_TRUE(dialog.close() == false || !dialog.isVisible());
    EXPECT_FALSE(dialog.isVisible());
    dialog.show();
    EXPECT_TRUE(dialog.isVisible());
    // Shown again, the dialog keeps the 220 x 140 size it was created with.
    EXPECT_EQ(dialog.size(), QSize(220, 140));
}

// Overrides the selection hook to copy the path into the status text and count the calls.
class ReportingFolderDialog : public CFolderDialog {
public:
    bool OnSelChange(const QString& path, QString& status) override {
        status = path;
        ++calls;
        return true;
    }
    int calls = 0;
};

TEST(FolderDialogTest, StartsAtTheInitialFolderAndGivesTheChosenOne) {
    TestApplication();
    // A trailing slash is dropped, but the root "/" stays as it is.
    EXPECT_EQ(CFolderDialog::NormalisedInitialFolder(QStringLiteral("/tmp/a/")), QStringLiteral("/tmp/a"));
    EXPECT_EQ(CFolderDialog::NormalisedInitialFolder(QStringLiteral("/")), QStringLiteral("/"));
    TempFolder dir;
    const QString base = QString::fromStdString(dir.Path().string());
    QDir(base).mkpath(QStringLiteral("pictures"));
    ReportingFolderDialog chooser;
    chooser.m_initial = base + QStringLiteral("/pictures/");
    chooser.m_statusText = true;
    QString startedAt;
    // The single shot fires inside DoModal's event loop: it reads where the dialog started and
    // accepts it.
    QTimer::singleShot(50, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        startedAt = dialog->selectedFiles().value(0);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    ASSERT_TRUE(chooser.DoModal(nullptr));
    EXPECT_EQ(startedAt, base + QStringLiteral("/pictures"));
    // The chosen folder comes back without the trailing slash of m_initial.
    EXPECT_EQ(chooser.m_chosen, base + QStringLiteral("/pictures"));
    // A root that does not exist fails at once.
    CFolderDialog missing;
    missing.m_root = base + QStringLiteral("/none");
    // No timer is armed here, so the test only ends if no dialog is shown.
    EXPECT_FALSE(missing.DoModal(nullptr));
}

}  // namespace
