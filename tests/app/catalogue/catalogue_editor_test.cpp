// The catalogue with the editor's windows: fills from the fill swatch and back onto text,
// and characters copied from the view into a catalogue and back.
#include <QClipboard>

#include "app/attributes/attr_test_support.h"
#include "app/attributes/color_pane.h"
#include "app/attributes/fill_swatch.h"
#include "app/catalogue/catalogue_bar.h"
#include "app/view_fixture.h"
#include "catalogue_fixture.h"
#include "model/char_cell.h"

namespace {

// Builds an editor view, from ViewTest, plus a catalogue bar whose manager works in a fresh
// temporary folder and collects errors instead of showing them.
class CatalogueEditorTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        char tmpl[] = "/tmp/catalogue_editor_XXXXXX";
        // mkdtemp fills in the X's in place, so the template must be a writable array, not a
        // literal.
        dir = mkdtemp(tmpl);
    }
    void TearDown() override {
        // The bar goes before its folder is removed and before the view's own teardown. The
        // error_code form of remove_all keeps a failed removal from throwing.
        bar.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        ViewTest::TearDown();
    }
    CCatManager& MakeBar() {
        bar = std::make_unique<CCatalogueBar>();
        // The manager comes from the editor's manager class, which takes fills only, unlike the
        // plain CCatManager used in the second test.
        CCatManager* m = bar->CreateManagerFromClass(CMyCatManager::staticMetaObject);
        m->reportError = [this](const QString& t) { errors << t; };
        // Save As is answered with fills.cat in the temporary folder, so no dialog opens.
        m->choosePath = [this](bool) {
            return QString::fromStdString((dir / "fills.cat").string());
        };
        bar->resize(210, 300);
        bar->show();
        QApplication::processEvents();
        return *m;
    }
    // Sends the enter and drop events by hand; when the enter event is refused, no drop follows,
    // as in a real drag.
    static bool Drop(QWidget* target, const QMimeData& data, QPoint at) {
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }
    // Text mode and a click start a text at `at`. Switching back to select mode lets later clicks
    // and drops reach objects instead of the caret.
    CTextObject* TypeText(CPoint at, const char* text) {
        view->DoCommand(viewcmd::kTextMode);
        Click(at);
        CTextObject* t = CurrentText();
        QTest::keyClicks(view.get(), text);
        view->DoCommand(viewcmd::kSelectMode);
        return t;
    }

    std::filesystem::path dir;
    std::unique_ptr<CCatalogueBar> bar;
    QStringList errors;
};

TEST_F(CatalogueEditorTest, AFillFromTheSwatchBecomesAnItemAndGoesBackOntoText) {
    CCatManager& manager = MakeBar();
    EXPECT_EQ(manager.GetTitle(0), "New Catalogue");
    CCatalogueView& catView = *manager.View();

    CTextColorPane pane(nullptr);
    ColorSet green;
    // Equal colours give a flat green fill.
    green.color1 = green.color2 = 0xFF00C000;
    pane.FillSwatch(CColorAttr::kFace)->SetColorSet(green);
    std::unique_ptr<QMimeData> fromSwatch(pane.FillSwatch(CColorAttr::kFace)->MakeDragData());

    // Plain text and bitmaps are refused: they carry no fill.
    QMimeData text;
    text.setText("plain");
    EXPECT_FALSE(Drop(catView.viewport(), text, QPoint(10, 10)));
    QApplication::clipboard()->setText("plain");
    // Text on the clipboard leaves paste disabled as well.
    EXPECT_FALSE(catView.IsCommandEnabled(CCatalogueView::ID_CAT_PASTE));

    // The first fill on a catalogue without a file asks for one.
    ASSERT_TRUE(Drop(catView.viewport(), *fromSwatch, QPoint(10, 10)));
    ASSERT_EQ(manager.Active()->GetCount(), 1);
    catalogue::CCatalogueOb* item = manager.Active()->GetItem(0);
    EXPECT_EQ(item->GetName(), "Color");
    EXPECT_EQ(item->GetColorImage()->GetWidth(), 40);
    EXPECT_EQ(item->GetColorImage()->GetHeight(), 40);
    // The item's image is 40 by 40. Once the first fill has forced a save, the tab takes the
    // file's base name.
    EXPECT_EQ(manager.GetTitle(0), "fills");
    catalogue::CCatalogue onDisk;
    // LoadFile returns 0 on success; reading into a separate catalogue proves the item reached the
    // file.
    ASSERT_EQ(onDisk.LoadFile(dir / "fills.cat"), 0);
    EXPECT_EQ(onDisk.GetCount(), 1);

    // The item dragged out of the catalogue and dropped on a text gives it the same fill.
    CTextObject* target = TypeText(CPoint(300, 300), "Hi");
    ASSERT_NE(target, nullptr);
    const QRect box = catView.ItemRect(0, 1);
    QTest::mousePress(catView.viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    // A 30-pixel move with the button held starts the drag. The offscreen platform runs no drag
    // loop, so the QDrag is found as a child of the view, its data is dropped by hand, and then it
    // is deleted.
    QMouseEvent move(QEvent::MouseMove, QPointF(box.center() + QPoint(30, 0)),
                     catView.viewport()->mapToGlobal(QPointF(box.center() + QPoint(30, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(catView.viewport(), &move);
    QDrag* drag = catView.findChild<QDrag*>();
    ASSERT_NE(drag, nullptr);
    // The catalogue item carries the swatch's colour-set bytes unchanged.
    EXPECT_EQ(drag->mimeData()->data(ColorSetMimeType()), fromSwatch->data(ColorSetMimeType()));
    const CRect frame = target->PageFrame();
    EXPECT_TRUE(Drop(view->viewport(), *drag->mimeData(),
                     QPoint(frame.CenterPoint().x, frame.CenterPoint().y)));
    delete drag;
    QTest::mouseRelease(catView.viewport(), Qt::LeftButton);
    int cells = 0;
    for (const auto& cell : target->GetCells()) {
        // The end cell is no character, so "Hi" gives two counted cells, each with the green face
        // fill.
        if (cell.IsEndCell()) continue;
        ++cells;
        EXPECT_TRUE(cell.GetColorAttr()->GetColorSet(CColorAttr::kFace).IsEqual(green));
    }
    EXPECT_EQ(cells, 2);

    // Also back onto a swatch.
    ColorSet red;
    red.color1 = red.color2 = 0xFFFF0000;
    // The swatch is set to red first, so reading green afterwards proves the drop replaced it.
    pane.FillSwatch(CColorAttr::kFace)->SetColorSet(red);
    std::unique_ptr<QMimeData> itemData(PrepareDataSource(*item));
    EXPECT_TRUE(Drop(pane.FillSwatch(CColorAttr::kFace), *itemData, QPoint(5, 5)));
    EXPECT_TRUE(pane.FillSwatch(CColorAttr::kFace)->GetColorSet().IsEqual(green));
}

TEST_F(CatalogueEditorTest, CharactersCopiedFromTheViewIntoACatalogueAndBack) {
    // The base manager takes any data; the editor's takes fills only.
    CCatManager manager;
    manager.reportError = [this](const QString& t) { errors << t; };
    manager.choosePath = [this](bool) {
        return QString::fromStdString((dir / "any.cat").string());
    };
    manager.resize(210, 300);
    manager.show();
    view->DoCommand(viewcmd::kTextMode);
    Click(CPoint(200, 200));
    CTextObject* source = CurrentText();
    ASSERT_NE(source, nullptr);
    QTest::keyClicks(view.get(), "Tovik");
    // Shift+Home selects the five typed characters back to the line start before the copy.
    QTest::keyClick(view.get(), Qt::Key_Home, Qt::ShiftModifier);
    ASSERT_TRUE(view->DoCommand(viewcmd::kCopy));
    ASSERT_TRUE(QApplication::clipboard()->mimeData()->hasText());

    CCatalogueView& catView = *manager.View();
    ASSERT_TRUE(catView.IsCommandEnabled(CCatalogueView::ID_CAT_PASTE));
    catView.DoCommand(CCatalogueView::ID_CAT_PASTE);
    ASSERT_EQ(manager.Active()->GetCount(), 1);
    EXPECT_EQ(manager.Active()->GetItem(0)->GetName(), "Tovik");
    EXPECT_TRUE(errors.isEmpty());

    // Copied from the catalogue, pasted into a new text.
    QApplication::clipboard()->clear();
    QTest::mouseClick(catView.viewport(), Qt::LeftButton, Qt::NoModifier,
                      catView.ItemRect(0, 1).center());
    catView.DoCommand(CCatalogueView::ID_CAT_COPY);
    ASSERT_EQ(QApplication::clipboard()->text(), "Tovik");
    // Going through select mode makes the next click start a second text instead of placing the
    // caret in the first.
    view->DoCommand(viewcmd::kSelectMode);
    view->DoCommand(viewcmd::kTextMode);
    Click(CPoint(400, 450));
    CTextObject* pasted = CurrentText();
    ASSERT_NE(pasted, nullptr);
    ASSERT_NE(pasted, source);
    view->DoCommand(viewcmd::kPaste);
    // The pasted text must have the same character codes as the source.
    EXPECT_EQ(Codes(*pasted), Codes(*source));
}

}  // namespace
