/*
 * Keeps a stack of catalogue tabs drawn as rows, with the active catalogue's view placed just
 * below its tab. It opens, creates, closes and saves catalogue files and tracks read-only mode,
 * file read-only state and protection. A change to a catalogue with a file goes through
 * ChangeCatalogue. For the active catalogue, RunTransaction backs it up, applies the change and
 * saves it, and brings the backup back on an exception or a failed save. Unsaved catalogues are
 * dropped whenever another catalogue is opened or created. The mouse handlers track a hovered tab,
 * which a timer clears once the pointer leaves, and route the right-click menu through DoCommand.
 */
#include "app/catalogue/cat_manager.h"

#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <filesystem>

#include "app/catalogue/catalogue_icons.h"
#include "app/catalogue/catalogue_mime.h"
#include "app/catalogue/catalogue_status_texts.h"
#include "app/catalogue/catalogue_view.h"
#include "catalogue/catalogue.h"
#include "platform/file.h"

using catalogue::CCatalogue;

namespace {

std::filesystem::path ToPath(const QString& path) {
    // The path goes through a UTF-8 std::string.
    return std::filesystem::path(path.toStdString());
}

QString Canonical(const QString& path) {
    // canonicalFilePath is empty for a file that does not exist, so the absolute path stands in; a
    // path not yet on disk still compares by its spelled-out location.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

}  // namespace

CCatManager::CCatManager(QWidget* parent, std::unique_ptr<CatalogueLook> look)
    : QWidget(parent), m_look(look ? std::move(look) : std::make_unique<CatalogueLook>()) {
    setMouseTracking(true);
    setAutoFillBackground(false);
    m_tabFont = QFont(m_look->tabFontFace);
    // The size is held in tenths of a point: 90 gives 9.0 pt.
    m_tabFont.setPointSizeF(m_look->tabFontSize / 10.0);
    // Every tab row, for drawing and for hit testing, is this many pixels high.
    m_rowHeight = QFontMetrics(m_tabFont).height() + 5;
    m_catalogues.push_back(std::make_unique<CCatalogue>());
    m_view = new CCatalogueView(this, m_look.get(), this);
    m_view->SetCatalogue(Active());
    // Hover is polled every 250 ms once it begins; see OnTimer.
    m_hoverTimer.setInterval(250);
    connect(&m_hoverTimer, &QTimer::timeout, this, &CCatManager::OnTimer);
}

CCatManager::~CCatManager() = default;

// The base manager accepts any drop data, while CMyCatManager accepts only data carrying the
// fill-record format.
bool CCatManager::CanAcceptData(const QMimeData*) const { return true; }

bool CMyCatManager::CanAcceptData(const QMimeData* data) const {
    return data && data->hasFormat(ColorSetMimeType());
}

void CCatManager::ReportError(const QString& text) const {
    // A set reportError hook replaces the message box.
    if (reportError) return reportError(text);
    QMessageBox::warning(const_cast<CCatManager*>(this), QStringLiteral("Miravelltone Tovik"),
                         text);
}

CCatalogue* CCatManager::GetCatalogue(int index) const {
    return IsValidIndex(index) ? m_catalogues[index].get() : nullptr;
}

bool CCatManager::HasNoFile(int index) const {
    return IsValidIndex(index) && m_catalogues[index]->GetPath().empty();
}
QString CCatManager::GetPath(int index) const {
    return IsValidIndex(index) ? QString::fromStdString(m_catalogues[index]->GetPath().string())
                               : QString();
}
QString CCatManager::GetTitle(int index) const {
    return IsValidIndex(index) ? QString::fromStdString(m_catalogues[index]->GetTitle())
                               : QString();
}
bool CCatManager::IsFileReadOnly(int index) const {
    return IsValidIndex(index) && m_catalogues[index]->IsReadOnly();
}
bool CCatManager::IsProtected(int index) const {
    return IsValidIndex(index) && m_catalogues[index]->IsProtected();
}
bool CCatManager::IsLocked(int index) const {
    // An invalid index such as -1 asks about the manager as a whole: read-only mode, or the active
    // catalogue being locked.
    if (!IsValidIndex(index)) return m_readOnlyMode || IsLocked(m_active);
    return IsFileReadOnly(index) || IsProtected(index);
}

bool CCatManager::SetReadOnlyMode() {
    if (m_readOnlyMode) return false;
    m_readOnlyMode = true;
    // Entering the mode protects every open catalogue, and clearing it unprotects every one,
    // including any that were protected on their own before.
    for (auto& cat : m_catalogues) cat->SetProtected(true);
    update();
    return true;
}

void CCatManager::ClearReadOnlyMode() {
    m_readOnlyMode = false;
    for (auto& cat : m_catalogues) cat->SetProtected(false);
    update();
}

bool CCatManager::Protect(int index) {
    if (!IsValidIndex(index)) return false;
    // Protection changes only outside read-only mode and for a file that is not read-only. The
    // result reports the state afterwards, so the caller learns whether the change took effect.
    if (!m_readOnlyMode && !IsFileReadOnly(index)) m_catalogues[index]->SetProtected(true);
    update();
    return IsProtected(index);
}

bool CCatManager::Unprotect(int index) {
    if (!IsValidIndex(index)) return false;
    if (!m_readOnlyMode && !IsFileReadOnly(index)) m_catalogues[index]->SetProtected(false);
    update();
    return !IsProtected(index);
}

int CCatManager::SetFileReadOnly(int index) {
    if (!IsValidIndex(index)) return -1;
    // The catalogue's own result is passed on; -1 means the index was invalid.
    const int r = m_catalogues[index]->SetFileReadOnly();
    update();
    return r;
}

int CCatManager::ClearFileReadOnly(int index) {
    if (!IsValidIndex(index)) return -1;
    const int r = m_catalogues[index]->ClearFileReadOnly();
    update();
    return r;
}

bool CCatManager::ActivateCatalogue(int index) {
    if (!IsValidIndex(index)) return false;
    // The view is switched first, then the hover is cleared, and PlaceView moves the view under
    // the new active tab.
    m_view->SetCatalogue(m_catalogues[index].get());
    m_active = index;
    m_hover = -1;
    PlaceView();
    update();
    return true;
}

void CCatManager::CloseUnsaved() {
    CCatalogue* active = Active();
    // Going backwards keeps the indices still to be visited valid as entries are erased.
    for (int i = GetCount() - 1; i >= 0; --i)
        if (m_catalogues[i]->GetPath().empty()) {
            // The view is detached before its catalogue is destroyed.
            if (m_catalogues[i].get() == active) m_view->SetCatalogue(nullptr);
            m_catalogues.erase(m_catalogues.begin() + i);
        }
    // Index 0 may now name another catalogue or none at all; every caller activates a catalogue or
    // pushes one afterwards.
    m_active = 0;
}

bool CCatManager::OpenCatalogue(const QString& given) {
    QString path = given;
    if (path.isEmpty()) {
        // The hook is called with false to choose a file to open.
        path = choosePath ? choosePath(false)
                          : QFileDialog::getOpenFileName(
                                this, QString(), QString(),
                                tr("Catalogue Files (*.cat);;All Files (*.*)"));
        if (path.isEmpty()) return false;
    }
    auto cat = std::make_unique<CCatalogue>();
    std::string message;
    // A failed load leaves every tab untouched, because unsaved catalogues are dropped only after
    // a load succeeds; the current tab is shown again.
    if (cat->LoadFile(ToPath(path), &message) != 0) {
        if (!message.empty()) ReportError(QString::fromStdString(message));
        ActivateCatalogue(m_active);
        return false;
    }
    CloseUnsaved();
    // The same file (under any spelling) is used where it is open already.
    const QString canonical = Canonical(QString::fromStdString(cat->GetPath().string()));
    int index = -1;
    for (int i = 0; i < GetCount(); ++i)
        if (Canonical(GetPath(i)) == canonical) index = i;
    if (index < 0) {
        m_catalogues.push_back(std::move(cat));
        index = GetCount() - 1;
    }
    // A catalogue opened in read-only mode is protected like the rest.
    if (m_readOnlyMode) m_catalogues[index]->SetProtected(true);
    return ActivateCatalogue(index);
}

bool CCatManager::NewCatalogue() {
    // No new catalogue can be made in read-only mode.
    if (m_readOnlyMode) return false;
    CloseUnsaved();
    m_catalogues.push_back(std::make_unique<CCatalogue>());
    return ActivateCatalogue(GetCount() - 1);
}

bool CCatManager::CloseCatalogue(int index) {
    if (!IsValidIndex(index)) return false;
    if (m_catalogues[index].get() == Active()) m_view->SetCatalogue(nullptr);
    m_catalogues.erase(m_catalogues.begin() + index);
    // Closing the last tab leaves a fresh unsaved catalogue, so a catalogue always follows a
    // close.
    if (m_catalogues.empty()) {
        m_active = 0;
        m_catalogues.push_back(std::make_unique<CCatalogue>());
        return ActivateCatalogue(0);
    }
    // The next tab moves into the closed index, or the new last tab is chosen: closing index 2 of
    // 3 activates 1.
    return ActivateCatalogue(std::min(index, GetCount() - 1));
}

void CCatManager::Backup() {
    m_backup = std::make_unique<CCatalogue>();
    // The backup is a separate full copy of the active catalogue, so the copy can replace it
    // wholesale.
    m_backup->CopyFrom(*Active());
}

bool CCatManager::SamePathOpenElsewhere(const QString& path, int except) const {
    const QString canonical = Canonical(path);
    for (int i = 0; i < GetCount(); ++i)
        if (i != except && !HasNoFile(i) && Canonical(GetPath(i)) == canonical) return true;
    return false;
}

int CCatManager::SaveCatalogue(int index) {
    // Any invalid index means the active catalogue.
    if (!IsValidIndex(index)) index = m_active;
    CCatalogue& cat = *m_catalogues[index];
    std::string message;
    // Any failure to save to the catalogue's own file, reported or not, leads to asking for a new
    // path.
    if (cat.SaveFile(m_look->saveLimit, &message) == 0) return 0;
    if (!message.empty()) ReportError(QString::fromStdString(message));
    const QString path = choosePath ? choosePath(true)
                                    : QFileDialog::getSaveFileName(
                                          this, QString(), QString(),
                                          tr("Catalogue Files (*.cat)"));
    if (path.isEmpty()) return -1;
    QString chosen = path;
    // A name without a suffix gets .cat: "colours" becomes "colours.cat", while "a.txt" is kept as
    // typed.
    if (QFileInfo(chosen).suffix().isEmpty()) chosen += QStringLiteral(".cat");
    // Two tabs on one file would each drop the other's items.
    if (SamePathOpenElsewhere(chosen, index)) {
        ReportError(tr("%1 is open in another catalogue tab.").arg(chosen));
        return -1;
    }
    message.clear();
    if (cat.SaveAs(ToPath(chosen), &message) != 0) {
        if (!message.empty()) ReportError(QString::fromStdString(message));
        return -1;
    }
    update();
    return 0;
}

void CCatManager::Restore() {
    if (!m_backup) return;
    m_view->SetCatalogue(nullptr);
    // The view is detached first, because this assignment destroys the changed catalogue.
    m_catalogues[m_active] = std::move(m_backup);
    ActivateCatalogue(m_active);
}

bool CCatManager::RunTransaction(const std::function<bool(CCatalogue&)>& change) {
    // IsLocked(-1) is the manager-wide check described above.
    if (IsLocked(-1) || !Active()) return false;
    Backup();
    bool changed = false;
    try {
        // The change returns whether it altered anything; false drops the backup without saving.
        changed = change(*Active());
    } catch (const std::exception& e) {
        ReportError(QString::fromStdString(CCatalogue::DescribeException(e)));
        Restore();
        return false;
    }
    if (!changed) {
        m_backup.reset();
        return false;
    }
    // SaveCatalogue may ask for a new path; a cancel or a failure there also brings back the
    // pre-change copy.
    if (SaveCatalogue(m_active) != 0) {
        Restore();
        return false;
    }
    m_backup.reset();
    return true;
}

bool CCatManager::GetProperty(int index, const char* name, void* buffer, uint32_t* size) const {
    const CCatalogue* cat = GetCatalogue(index);
    // The property object returns 0 on success; an invalid index gives false.
    return cat && cat->GetPropertyObject().GetProperty(name, buffer, size) == 0;
}

bool CCatManager::ChangeCatalogue(int index, bool checkLock,
                                  const std::function<bool(CCatalogue&)>& change) {
    CCatalogue* cat = GetCatalogue(index);
    if (!cat || (checkLock && IsLocked(index))) return false;
    // Only the active catalogue has a backup to go back to; another one is changed and saved
    // on its own, and a failed save there leaves the change unsaved.
    if (cat->GetPath().empty()) return change(*cat);
    if (index == m_active) return RunTransaction(change);
    return change(*cat) && SaveCatalogue(index) == 0;
}

bool CCatManager::SetProperty(int index, const char* name, const void* data, uint32_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Setting a property respects the lock, while RemoveProperty below passes false and skips that
    // check.
    return ChangeCatalogue(index, true, [&](CCatalogue& cat) {
        // The span covers exactly `size` bytes from `data`.
        return cat.GetPropertyObject().SetProperty(name, std::span(bytes, size)) == 0;
    });
}

bool CCatManager::RemoveProperty(int index, const char* name) {
    return ChangeCatalogue(index, false, [&](CCatalogue& cat) {
        return cat.GetPropertyObject().RemoveProperty(name) == 0;
    });
}

bool CCatManager::SetCatalogueIcon(int index, const QImage& icon) {
    const bool done = ChangeCatalogue(index, true, [&](CCatalogue& cat) {
        SetIcon(cat.GetPropertyObject(), icon);
        return true;
    });
    // The tab row is repainted whether or not the change was made, since the icon shows in the
    // tab.
    update();
    return done;
}

int CCatManager::ChangeItemIcon(CCatalogue& cat, int index, int iconSize) {
    catalogue::CCatalogueOb* item = cat.GetItem(index);
    if (!item) return -1;
    const QString path = chooseIconFile
                             ? chooseIconFile()
                             : QFileDialog::getOpenFileName(
                                   this, QString(), QString(),
                                   tr("Icon Files (*.ico, *.exe, *.dll, *.bmp);;All Files (*.*)"));
    if (path.isEmpty()) return -1;
    std::vector<uint8_t> bytes;
    try {
        bytes = platform::File::ReadAll(ToPath(path));
    } catch (const std::exception& e) {
        ReportError(QString::fromStdString(CCatalogue::DescribeException(e)));
        return -1;
    }
    // Data starting with "BM" is read as a device-independent bitmap and scaled to iconSize;
    // anything else goes to the ICO reader.
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        catalogue::CDib dib;
        if (!dib.ReadFromFile(bytes)) return -1;
        const QImage image = DibToImage(dib);
        if (image.isNull()) return -1;
        SetIconFromImage(*item, image, iconSize);
        return 0;
    }
    // Icon files only: programs and libraries carry no icons here.
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "ico");
    const QImage icon = reader.read();
    // A file the ICO reader cannot read fails without changing the item.
    if (icon.isNull()) return -1;
    SetIcon(*item, icon);
    return 0;
}

bool CCatManager::IsCommand(int id) const {
    return id == ID_CAT_NEW || id == ID_CAT_OPEN || id == ID_CAT_CLOSE || id == ID_CAT_ACTIVATE;
}

bool CCatManager::IsCommandEnabled(int id) const {
    switch (id) {
    case ID_CAT_NEW: return !m_readOnlyMode;
    case ID_CAT_OPEN:
    case ID_CAT_CLOSE: return true;
    // Activate is offered only for a hovered tab that is not already active.
    case ID_CAT_ACTIVATE: return IsValidIndex(m_hover) && m_hover != m_active;
    default: return false;
    }
}

void CCatManager::DoCommand(int id) {
    // Identifiers that are not tab commands are passed to the view.
    if (!IsCommand(id)) {
        m_view->DoCommand(id);
        return;
    }
    if (!IsCommandEnabled(id)) return;
    // The hover is read before it is cleared, so Close acts on the tab under the pointer, or on
    // the active one when none is hovered.
    const int hover = m_hover;
    m_hover = -1;
    switch (id) {
    case ID_CAT_NEW: NewCatalogue(); break;
    case ID_CAT_OPEN: OpenCatalogue(QString()); break;
    case ID_CAT_CLOSE: CloseCatalogue(IsValidIndex(hover) ? hover : m_active); break;
    case ID_CAT_ACTIVATE: ActivateCatalogue(hover); break;
    default: break;
    }
    update();
}

void CCatManager::AddCatalogueMenu(QMenu* menu) {
    for (const auto& [text, id] : {std::pair{tr("&New"), int(ID_CAT_NEW)},
                                   std::pair{tr("&Open..."), int(ID_CAT_OPEN)},
                                   std::pair{tr("Clo&se"), int(ID_CAT_CLOSE)}}) {
        QAction* a = menu->addAction(text);
        // Each action's data holds its command identifier, which DoCommand takes.
        a->setData(id);
        a->setEnabled(IsCommandEnabled(id));
    }
}

int CCatManager::HitTestTab(int x, int y) const {
    // Points outside the widget, or inside the view, hit no tab.
    if (!rect().contains(x, y) || m_viewRect.contains(x, y)) return -1;
    // Tabs below the view are shifted up by its height: with rows of 20 and a view from y 20 to
    // 219, y = 230 becomes 30, which is tab 1.
    if (y >= m_viewRect.bottom() + 1) y -= m_viewRect.height();
    // The floor of 1 avoids dividing by zero.
    const int index = y / std::max(1, m_rowHeight);
    return index < GetCount() ? index : -1;
}

void CCatManager::PlaceView() {
    // The view's top is the bottom of the active tab, and it takes whatever height the rows leave:
    // 300 pixels with three rows of 20 leaves 240.
    const int top = (m_active + 1) * m_rowHeight;
    const int rest = std::max(0, height() - GetCount() * m_rowHeight);
    m_viewRect = QRect(0, top, width(), rest);
    m_view->setGeometry(m_viewRect);
}

void CCatManager::resizeEvent(QResizeEvent*) {
    PlaceView();
    update();
}

void CCatManager::paintEvent(QPaintEvent*) {
    QPainter p(this);
    int y = 0;
    for (int i = 0; i < GetCount(); ++i) {
        DrawTab(p, QRect(0, y, width(), m_rowHeight), i);
        y += m_rowHeight;
        // Tabs after the active one are pushed down by the view's height, matching HitTestTab.
        if (i == m_active) y += m_viewRect.height();
    }
}

void CCatManager::DrawTab(QPainter& p, const QRect& r, int index) {
    const QPalette& pal = palette();
    p.fillRect(r, pal.color(QPalette::Button));
    const QColor dark = pal.color(QPalette::Dark), bright = pal.color(QPalette::Light);
    auto edges = [&](const QColor& tl, const QColor& br) {
        p.setPen(tl);
        p.drawLine(r.left(), r.top(), r.right(), r.top());
        p.drawLine(r.left(), r.top(), r.left(), r.bottom());
        p.setPen(br);
        p.drawLine(r.right(), r.top(), r.right(), r.bottom());
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    };
    // A pressed tab under the pointer is drawn sunken, the active or hovered tab raised, and the
    // others flat.
    if (m_pressed && index == m_hover)
        edges(dark, bright);
    else if (index == m_active || index == m_hover)
        edges(bright, dark);
    // The 15-pixel-high icon is centred vertically in the row.
    const int iconY = r.top() + (m_rowHeight - 15) / 2;
    if (m_look->tabIcons) {
        const QImage own = ItemIconImage(m_catalogues[index]->GetPropertyObject(), 16);
        if (!own.isNull()) {
            p.drawImage(r.left() + 1, iconY, own);
        } else {
            // A small book: the catalogue's tab picture.
            p.fillRect(QRect(r.left() + 3, iconY + 2, 11, 12), QColor(0, 96, 160));
            p.fillRect(QRect(r.left() + 5, iconY + 4, 7, 2), Qt::white);
        }
    }
    // Badges are drawn only on tabs at least 32 pixels wide; a read-only badge sits one pixel
    // further left than a protected one.
    if (r.width() >= 32) {
        const bool ro = IsFileReadOnly(index);
        if ((ro && m_look->readOnlyBadge) || (!ro && IsProtected(index) && m_look->protectedBadge)) {
            // A padlock badge.
            const int x = r.right() + 1 - (ro ? 16 : 15);
            p.setPen(QColor(96, 96, 96));
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRect(x + 4, iconY + 1, 8, 8), 0, 180 * 16);
            p.fillRect(QRect(x + 3, iconY + 6, 10, 8), QColor(200, 160, 0));
        }
    }
    if (r.width() > 40) {
        p.setFont(m_tabFont);
        p.setPen(pal.color(QPalette::ButtonText));
        const QFontMetrics fm(m_tabFont);
        QString title = GetTitle(index);
        // The title is cut at the first prefix wider than the width minus 40, keeping one
        // character fewer and adding "...": a 100-pixel tab allows 60 pixels.
        for (int n = 1; n < title.size(); ++n)
            if (fm.horizontalAdvance(title.left(n)) > r.width() - 40) {
                title = title.left(n - 1) + QStringLiteral("...");
                break;
            }
        const int x = r.left() + (r.width() - fm.horizontalAdvance(title)) / 2;
        p.drawText(QPoint(x, r.top() + 2 + fm.ascent()), title);
    }
}

void CCatManager::mouseMoveEvent(QMouseEvent* e) {
    const int hit = HitTestTab(e->position().toPoint().x(), e->position().toPoint().y());
    if (hit == m_hover) return;
    // The timer starts only when the hover begins from none; it then keeps polling until OnTimer
    // stops it.
    if (m_hover == -1) m_hoverTimer.start();
    m_hover = hit;
    update();
}

void CCatManager::OnTimer() {
    const QPoint at = mapFromGlobal(QCursor::pos());
    // While the pointer is still over a tab of this widget, the hover is kept.
    if (HitTestTab(at.x(), at.y()) >= 0 && underMouse()) return;
    m_hoverTimer.stop();
    // While the context menu is open, the hover stays on the right-clicked tab so that the menu's
    // command acts on it.
    if (m_menuOpen) return;
    m_hover = -1;
    m_pressed = false;
    update();
}

void CCatManager::mousePressEvent(QMouseEvent* e) {
    m_pressed = true;
    m_hover = HitTestTab(e->position().toPoint().x(), e->position().toPoint().y());
    update();
    // A left press only marks the tab as pressed; activation waits for the release.
    if (e->button() != Qt::RightButton) return;
    QMenu menu(this);
    for (const auto& [text, id] : {std::pair{tr("&Activate"), int(ID_CAT_ACTIVATE)},
                                   std::pair{QString(), 0}, std::pair{tr("&New"), int(ID_CAT_NEW)},
                                   std::pair{tr("&Open..."), int(ID_CAT_OPEN)},
                                   std::pair{tr("Clo&se"), int(ID_CAT_CLOSE)}}) {
        if (id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* a = menu.addAction(text);
        a->setData(id);
        a->setEnabled(IsCommandEnabled(id));
    }
    ShowCatalogueStatusTexts(&menu);
    // exec runs a nested modal loop; the flag holds across it so that timer ticks in the meantime
    // leave the hover alone.
    m_menuOpen = true;
    QAction* chosen = menu.exec(e->globalPosition().toPoint());
    m_menuOpen = false;
    m_pressed = false;
    if (chosen) DoCommand(chosen->data().toInt());
    update();
}

void CCatManager::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    m_pressed = false;
    // The tab under the pointer at the last move is activated; with no tab hovered,
    // ActivateCatalogue changes nothing.
    ActivateCatalogue(m_hover);
    update();
}
