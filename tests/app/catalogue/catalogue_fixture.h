// A catalogue manager on a saved file of three items, driven as the operator drives it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <filesystem>

#include "app/catalogue/cat_manager.h"
#include "app/catalogue/catalogue_icons.h"
#include "app/catalogue/catalogue_mime.h"
#include "app/catalogue/catalogue_view.h"
#include "app/qt_application.h"
#include "catalogue/catalogue.h"

// Each test gets a fresh temporary folder holding items.cat. The file has three items named first,
// second and third, written before the manager under test opens it.
class CatalogueWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        char tmpl[] = "/tmp/catalogue_window_XXXXXX";
        dir = mkdtemp(tmpl);
        path = dir / "items.cat";
        catalogue::CCatalogue cat;
        for (const char* name : {"first", "second", "third"}) {
            auto item = std::make_shared<catalogue::CCatalogueOb>();
            item->SetName(name);
            QImage picture(16, 16, QImage::Format_ARGB32);
            picture.fill(QColor(200, 30, 30));
            // Each 16 by 16 red picture becomes a 32-pixel icon. Each item also gets one 272-byte
            // data block under format 0xC000, so copies and drags carry a payload.
            SetIconFromImage(*item, picture, 32);
            item->AddFormat(0xC000, "Miravelltone Tovik COLORSET", std::vector<uint8_t>(272, 5));
            // Inserting at the current count appends, which keeps the names in order.
            cat.InsertItem(cat.GetCount(), item);
        }
        cat.SetPath(path);
        // SaveFile returns 0 on success; the fixture stops here if the file could not be written.
        ASSERT_EQ(cat.SaveFile(0), 0);
    }
    void TearDown() override {
        // The manager is destroyed first. Write permission is then given back, since tests make
        // the file read-only; errors are swallowed through error_code.
        manager.reset();
        std::error_code ec;
        std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(dir, ec);
    }
    // Builds a manager of type M, hooks its error report and Save As answer to the fixture, shows
    // it and opens items.cat. A failed open is a fatal failure inside this helper.
    template <class M = CCatManager>
    void Open() {
        manager = std::make_unique<M>();
        manager->reportError = [this](const QString& text) { errors << text; };
        // Save As gets chosenPath, which a test sets when a save should land in another file.
        manager->choosePath = [this](bool) { return chosenPath; };
        manager->resize(240, 400);
        manager->show();
        ASSERT_TRUE(manager->OpenCatalogue(QString::fromStdString(path.string())));
        QApplication::processEvents();
    }
    CCatalogueView& View() { return *manager->View(); }
    QWidget* Viewport() { return View().viewport(); }
    // Part 2 of an item's rectangle is its name and part 1 its icon box; the tests click their
    // centres.
    QPoint NameCentre(int index) { return View().ItemRect(index, 2).center(); }
    QPoint BoxCentre(int index) { return View().ItemRect(index, 1).center(); }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        catalogue::CCatalogue* cat = manager->Active();
        for (int i = 0; i < cat->GetCount(); ++i) out.push_back(cat->GetItem(i)->GetName());
        return out;
    }
    std::vector<std::string> NamesOnDisk() const {
        catalogue::CCatalogue cat;
        std::vector<std::string> out;
        // An unreadable file yields one marker name, so a comparison fails visibly instead of
        // matching an empty list.
        if (cat.LoadFile(path) != 0) return {"<unreadable>"};
        for (int i = 0; i < cat.GetCount(); ++i) out.push_back(cat.GetItem(i)->GetName());
        return out;
    }
    // Drops data on the view at `at` as a drag would deliver it.
    bool DropOnView(const QMimeData& data, QPoint at) {
        // Both copy and move are offered, so the view itself decides which one the drop is.
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(Viewport(), &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(Viewport(), &drop);
        return drop.isAccepted();
    }
    // Presses on an item and moves with the button held; the data of the drag that started.
    // The offscreen platform has no drag loop: the drop is carried by hand.
    std::unique_ptr<QMimeData> DragItem(int index) {
        const QPoint start = BoxCentre(index);
        QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, start);
        QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(20, 0)),
                         Viewport()->mapToGlobal(QPointF(start + QPoint(20, 0))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Viewport(), &move);
        // The drag's data is copied out because the drag is deleted before returning. A null
        // result means no drag started.
        std::unique_ptr<QMimeData> copy;
        if (QDrag* drag = View().findChild<QDrag*>()) {
            copy = std::make_unique<QMimeData>();
            for (const QString& f : drag->mimeData()->formats())
                copy->setData(f, drag->mimeData()->data(f));
            delete drag;
        }
        // The release at the moved position ends the press.
        QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, start + QPoint(20, 0));
        return copy;
    }

    std::filesystem::path dir, path;
    std::unique_ptr<CCatManager> manager;
    QStringList errors;
    QString chosenPath;
};
