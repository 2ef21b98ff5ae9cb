/*
 * Drives the catalogue manager and view as the operator does, through clicks, keys, context menus
 * and hand-delivered drops on the fixture's three-item file. It covers renaming, moving and
 * copying by drop, a read-only file, a failed save answered through Save As and damaged drop data.
 * It also covers tabs, text and bitmaps turned into items, icon building, catalogue properties and
 * the menus' status texts. Most tests check names both in memory and as read back from the file,
 * since edits are expected on disk at once.
 */
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>

#include "app/catalogue/catalogue_status_texts.h"

#include "catalogue_fixture.h"

namespace {

using V = CCatalogueView;

// A first click on a name only selects. A second click on the name of the selected item opens the
// editor with the current name.
TEST_F(CatalogueWindowTest, RenameWithASecondClickOnTheName) {
    Open();
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, NameCentre(1));
    EXPECT_EQ(View().GetSelection(), 1);
    CCatNameEdit* editor = View().NameEditor(true);
    EXPECT_FALSE(editor->isVisible());  // the first click only selects
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, NameCentre(1));
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->toPlainText(), "second");

    // Esc keeps the name.
    QTest::keyClicks(editor, "other");
    // Escape closes the editor and drops the typed text.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(Names()[1], "second");

    // Enter stores the typed name without its outer spaces, and on disk at once.
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, NameCentre(1));
    ASSERT_TRUE(editor->isVisible());
    // Ctrl+A selects the old text so the typed name replaces it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "  Blue sky  ");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(Names()[1], "Blue sky");
    EXPECT_EQ(NamesOnDisk(), (std::vector<std::string>{"first", "Blue sky", "third"}));

    // A click on the icon of the selected item does not rename.
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, BoxCentre(1));
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(CatalogueWindowTest, MoveByDrop) {
    Open();
    std::unique_ptr<QMimeData> data = DragItem(2);
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->hasFormat(CatalogueObjectMime()));
    EXPECT_TRUE(data->hasFormat(ColorSetMimeType()));
    // While the drag runs the item is the drag source: onto the gap before the first item.
    View().SetDragSourceIndex(2);
    // Twenty pixels left of the first icon is the gap before item 0, so the third item moves to
    // the front and stays selected.
    EXPECT_TRUE(DropOnView(*data, BoxCentre(0) - QPoint(20, 0)));
    View().SetDragSourceIndex(-1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"third", "first", "second"}));
    EXPECT_EQ(View().GetSelection(), 0);
    EXPECT_EQ(NamesOnDisk(), Names());

    // Onto the gap after itself: it stays, still selected.
    View().SetDragSourceIndex(2);
    const QRect cell = View().ItemRect(2, 0);
    // Two pixels inside the right edge of its own cell is the gap after itself, which leaves the
    // order as it is.
    EXPECT_TRUE(DropOnView(*data, QPoint(cell.right() - 2, cell.center().y())));
    View().SetDragSourceIndex(-1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"third", "first", "second"}));
    EXPECT_EQ(View().GetSelection(), 2);

    // Dropped from elsewhere it is a copy.
    EXPECT_TRUE(DropOnView(*data, BoxCentre(0)));
    EXPECT_EQ(manager->Active()->GetCount(), 4);
    EXPECT_EQ(NamesOnDisk().size(), 4u);
}

TEST_F(CatalogueWindowTest, ReadOnlyCatalogueRefusesEditsButCopies) {
    Open();
    // SetFileReadOnly returns 0 on success, and the manager then reports the catalogue as locked.
    ASSERT_EQ(manager->SetFileReadOnly(0), 0);
    EXPECT_TRUE(manager->IsLocked(-1));
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, NameCentre(0));
    // Text on the clipboard would enable paste on a writable catalogue. Here paste stays off along
    // with remove and the icon commands, while copy stays on.
    QApplication::clipboard()->setText("some text");
    EXPECT_TRUE(View().IsCommandEnabled(V::ID_CAT_COPY));
    for (int id : {V::ID_CAT_REMOVE, V::ID_CAT_PASTE, V::ID_CAT_CHANGE_ICON, V::ID_CAT_EDIT_ICON})
        EXPECT_FALSE(View().IsCommandEnabled(id)) << id;
    // On a locked catalogue, a second click on the selected name opens no editor.
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, NameCentre(0));
    EXPECT_FALSE(View().NameEditor(true)->isVisible());
    QMimeData text;
    text.setText("dropped");
    EXPECT_FALSE(DropOnView(text, BoxCentre(0)));
    // Remove is run anyway and changes nothing.
    View().DoCommand(V::ID_CAT_REMOVE);
    EXPECT_EQ(Names().size(), 3u);
    // Copy still works, and dragging out still offers the item.
    View().DoCommand(V::ID_CAT_COPY);
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(CatalogueObjectMime()));
    EXPECT_TRUE(DragItem(1));

    // Clearing the read-only flag brings the edit commands back.
    ASSERT_EQ(manager->ClearFileReadOnly(0), 0);
    EXPECT_TRUE(View().IsCommandEnabled(V::ID_CAT_REMOVE));
}

TEST_F(CatalogueWindowTest, FailedSaveWithSaveAsCancelledIsUndone) {
    Open();
    // The file made read-only outside the program.
    std::filesystem::permissions(path, std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_write |
                                           std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, NameCentre(0));
    // Save As has no chosen file yet and counts as cancelled, so the removal is undone and the
    // selection cleared.
    View().DoCommand(V::ID_CAT_REMOVE);
    EXPECT_EQ(Names(), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(View().GetSelection(), -1);
    // With Save As given a file, the change lands there.
    chosenPath = QString::fromStdString((dir / "copy.cat").string());
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, NameCentre(0));
    // With a file chosen, the removal stays, is written to copy.cat, and the tab takes that file's
    // base name.
    View().DoCommand(V::ID_CAT_REMOVE);
    EXPECT_EQ(Names(), (std::vector<std::string>{"second", "third"}));
    EXPECT_EQ(manager->GetTitle(0), "copy");
    catalogue::CCatalogue copy;
    ASSERT_EQ(copy.LoadFile(dir / "copy.cat"), 0);
    EXPECT_EQ(copy.GetCount(), 2);
}

TEST_F(CatalogueWindowTest, DamagedCatalogueObjectIsReportedNotInserted) {
    Open();
    QMimeData data;
    data.setData(CatalogueObjectMime(), QByteArray("\xFF\xFF\x00\x00\x0C\x00" "CCatalogueOb" "\xFF", 19));
    // The bytes are no readable catalogue object. The drop is refused, one error is reported
    // through reportError, and no item is added.
    EXPECT_FALSE(DropOnView(data, BoxCentre(0)));
    EXPECT_EQ(errors, QStringList{"Unexpected file format."});
    EXPECT_EQ(Names().size(), 3u);
}

TEST_F(CatalogueWindowTest, TabsOpenCloseAndReuse) {
    Open();
    // Opening a file replaces the untouched new catalogue, leaving one tab.
    EXPECT_EQ(manager->GetCount(), 1);  // the empty "New Catalogue" closed on opening
    EXPECT_EQ(manager->GetTitle(0), "items");
    // The same file under another spelling is the same tab.
    ASSERT_TRUE(manager->OpenCatalogue(QString::fromStdString((dir / "." / "items.cat").string())));
    EXPECT_EQ(manager->GetCount(), 1);
    ASSERT_TRUE(manager->NewCatalogue());
    EXPECT_EQ(manager->GetCount(), 2);
    EXPECT_EQ(manager->GetTitle(1), "New Catalogue");
    // Tabs: the active one's row, then the view, then the rows after it.
    const int row = manager->GetRowHeight();
    // With the second tab active, the view starts under two tab rows and reaches the bottom, since
    // no tab follows it.
    EXPECT_EQ(manager->ItemViewRect().top(), 2 * row);
    EXPECT_EQ(manager->ItemViewRect().bottom() + 1, manager->height() - 0 * row);
    ASSERT_TRUE(manager->ActivateCatalogue(0));
    // With the first tab active, the view starts under one row and the second tab's row sits at
    // the bottom, where HitTestTab finds index 1. A point inside the view is on no tab and gives
    // -1.
    EXPECT_EQ(manager->ItemViewRect().top(), row);
    EXPECT_EQ(manager->HitTestTab(5, manager->height() - 2), 1);
    EXPECT_EQ(manager->HitTestTab(5, row + 3), -1);
    // A click on the second tab activates it.
    QTest::mouseClick(manager.get(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(20, manager->height() - 3));
    EXPECT_EQ(manager->GetActiveIndex(), 1);
    EXPECT_TRUE(manager->CloseCatalogue(1));
    // Closing the last open file leaves a fresh "New Catalogue", so one tab remains.
    EXPECT_TRUE(manager->CloseCatalogue(0));
    EXPECT_EQ(manager->GetCount(), 1);
    EXPECT_EQ(manager->GetTitle(0), "New Catalogue");
}

TEST_F(CatalogueWindowTest, TextAndBitmapsBecomeItemsInTheBaseManager) {
    Open();
    QMimeData text;
    // The tab in the text becomes a space in the item's name, and the item holds one CF_TEXT
    // block.
    text.setText("word\tword");
    EXPECT_TRUE(DropOnView(text, BoxCentre(0)));
    catalogue::CCatalogueOb* item = manager->Active()->GetItem(0);
    EXPECT_EQ(item->GetName(), "word word");
    ASSERT_EQ(item->Blocks().size(), 1u);
    EXPECT_EQ(item->Blocks()[0].format, catalogue::CF_TEXT);

    QImage big(80, 60, QImage::Format_RGB32);
    big.fill(Qt::green);
    // An 80 by 60 image on the clipboard enables paste. It becomes an item named "Bitmap" with a
    // CF_DIB block and an icon cut down to 32 pixels wide.
    QApplication::clipboard()->setImage(big);
    ASSERT_TRUE(View().IsCommandEnabled(V::ID_CAT_PASTE));
    View().DoCommand(V::ID_CAT_PASTE);
    item = manager->Active()->GetItem(manager->Active()->GetCount() - 1);
    EXPECT_EQ(item->GetName(), "Bitmap");
    EXPECT_EQ(item->Blocks()[0].format, catalogue::CF_DIB);
    EXPECT_EQ(item->GetColorImage()->GetWidth(), 32);  // shrunk to the icon square
}

// A 20 by 10 picture is centred in the 32-pixel square at offsets (32 - 20) / 2 = 6 and (32 - 10)
// / 2 = 11. It covers x 6 to 25 and y 11 to 20, and the mask is black there and white just
// outside, at x 5 and 26 and at y 21.
TEST(CatalogueIcons, SmallPicturesAreCentredWithAMask) {
    TestApplication();
    catalogue::CCatalogueOb item;
    QImage small(20, 10, QImage::Format_RGB32);
    small.fill(Qt::red);
    SetIconFromImage(item, small, 32);
    const QImage mask = DibToImage(*item.GetMaskImage());
    ASSERT_EQ(mask.size(), QSize(32, 32));
    EXPECT_EQ(qGray(mask.pixel(6, 11)), 0);     // opaque inside the picture
    EXPECT_EQ(qGray(mask.pixel(25, 20)), 0);
    EXPECT_EQ(qGray(mask.pixel(5, 11)), 255);   // transparent around it
    EXPECT_EQ(qGray(mask.pixel(26, 11)), 255);
    EXPECT_EQ(qGray(mask.pixel(6, 21)), 255);
    EXPECT_EQ(DibToImage(*item.GetColorImage()).pixel(6, 11), qRgb(255, 0, 0));

    QImage wide(40, 20, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    // A 40 by 20 picture is wider than the square, so it is stretched over all 32 by 32 pixels and
    // the mask is opaque at both corners.
    SetIconFromImage(item, wide, 32);
    const QImage stretched = DibToImage(*item.GetColorImage());
    EXPECT_EQ(stretched.size(), QSize(32, 32));
    EXPECT_EQ(stretched.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(stretched.pixel(31, 31), qRgb(0, 0, 255));
    const QImage noMask = DibToImage(*item.GetMaskImage());
    EXPECT_EQ(qGray(noMask.pixel(0, 0)), 0);
    EXPECT_EQ(qGray(noMask.pixel(31, 31)), 0);
}

}  // namespace

namespace {

TEST_F(CatalogueWindowTest, CatalogueProperties) {
    Open();
    const char value[] = "studio A";
    // sizeof value is 9 with the terminating null, so the stored value reads back as a C string.
    ASSERT_TRUE(manager->SetProperty(0, "Owner", value, sizeof value));
    char buffer[32] = {};
    // size goes in as the buffer's room.
    uint32_t size = sizeof buffer;
    ASSERT_TRUE(manager->GetProperty(0, "Owner", buffer, &size));
    EXPECT_STREQ(buffer, "studio A");
    catalogue::CCatalogue onDisk;
    ASSERT_EQ(onDisk.LoadFile(path), 0);
    // The property reaches the file at once, kept in a property object that does not count as an
    // item.
    EXPECT_GE(onDisk.GetPropertyObject().FindFormatName("Owner"), 0);
    EXPECT_EQ(onDisk.GetCount(), 3);  // the property object is no item

    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::blue);
    EXPECT_TRUE(manager->SetCatalogueIcon(0, icon));
    // On a read-only file a property can't be set. After clearing the flag it can be removed, and
    // reading it then fails.
    ASSERT_EQ(manager->SetFileReadOnly(0), 0);
    EXPECT_FALSE(manager->SetProperty(0, "Owner", value, 2));
    EXPECT_EQ(manager->ClearFileReadOnly(0), 0);
    EXPECT_TRUE(manager->RemoveProperty(0, "Owner"));
    EXPECT_FALSE(manager->GetProperty(0, "Owner", buffer, &size));
}

}  // namespace

namespace {

// Points at each enabled item in turn in the next popup menu and records the status bar's message;
// then closes the menu.
std::unique_ptr<QTimer> ReadStatusTexts(QMainWindow& window, std::vector<QString>& seen) {
    // Polls every 5 ms, because the context menu runs its own event loop inside the event that
    // opened it and the timer fires within that loop.
    auto timer = std::make_unique<QTimer>();
    QTimer* t = timer.get();
    QObject::connect(t, &QTimer::timeout, [t, &window, &seen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Ticks before the popup is visible do nothing.
        if (!menu || !menu->isVisible()) return;
        // The timer is stopped first, so the menu is read only once.
        t->stop();
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || action->menu() || !action->isEnabled()) continue;
            // Hovering an item puts its status tip in the main window's status bar.
            QTest::mouseMove(menu, menu->actionGeometry(action).center());
            seen.push_back(window.statusBar()->currentMessage());
        }
        // Closing the menu ends its loop, so the sending call returns to the test.
        menu->close();
    });
    t->start(5);
    return timer;
}

TEST_F(CatalogueWindowTest, MenuItemsShowTheirStatusTextsInTheMainWindow) {
    Open();
    QMainWindow window;
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    CCatManager* shown = manager.get();
    QWidget* viewport = Viewport();
    // The window takes ownership of the manager, and `shown` and `viewport` keep raw pointers. The
    // fixture's manager is null from here on.
    window.setCentralWidget(manager.release());
    window.resize(400, 500);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPoint first = shown->View()->ItemRect(0, 1).center();
    // An empty clipboard leaves Paste disabled, so only Copy and Remove are enabled in the item
    // menu.
    QApplication::clipboard()->clear();
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, first);
    std::vector<QString> seen;
    {
        // The timer lives for this block only and is destroyed after the menu it reads has closed.
        const auto reader = ReadStatusTexts(window, seen);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, first, viewport->mapToGlobal(first));
        QCoreApplication::sendEvent(viewport, &menu);
    }
    EXPECT_EQ(seen,
              (std::vector<QString>{QStringLiteral("Copy selected catalogue item"),
                                    QStringLiteral("Remove selected item from the catalogue")}));
    // After the menu closes the status bar is empty, not back at "Ready".
    EXPECT_EQ(window.statusBar()->currentMessage(), QString());
    seen.clear();
    {
        const auto reader = ReadStatusTexts(window, seen);
        // A right click three pixels from the top lands on the tab row and opens the menu with
        // New, Open and Close.
        QTest::mouseClick(shown, Qt::RightButton, Qt::NoModifier, QPoint(20, 3));
    }
    EXPECT_EQ(seen, (std::vector<QString>{QStringLiteral("Create a new catalogue"),
                                          QStringLiteral("Open an existing catalogue"),
                                          QStringLiteral("Close the active catalogue")}));
    // The same texts can also be looked up straight from the command ids.
    EXPECT_EQ(CatalogueStatusText(CCatalogueView::ID_CAT_ICONS_ONLY),
              QStringLiteral("Display only icons"));
    EXPECT_EQ(CatalogueStatusText(CCatalogueView::ID_CAT_PASTE),
              QStringLiteral("Paste the clibpoard contents into the catalogue"));
}

}  // namespace
