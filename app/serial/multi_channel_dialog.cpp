/*
 * Builds the Multi Channel Mixer over a copy of the channel set. There is one group box per
 * channel of the unit, up to kPerTab per tab on a four-column grid, each showing its small
 * thumbnail and a check box. The boxes and buttons edit only the copy, which the caller reads back
 * through GetChannels. ShowChannels redraws every box from the copy. With page-to-channel mapping
 * on, the boxes show page numbers, checked and disabled.
 */
#include "app/serial/multi_channel_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "playout/multi_channel_unit.h"

namespace {
// The small thumbnail, stored bottom-up, as a picture.
QPixmap ThumbPixmap(const CChannelThumbs* thumbs) {
    // RGB555 holds 16 bits per pixel, matching the thumbnail buffer the pixels are copied from
    // unchanged.
    QImage image(CChannelThumbs::kSmallWidth, CChannelThumbs::kSmallHeight, QImage::Format_RGB555);
    // A channel without thumbnails shows plain black.
    image.fill(Qt::black);
    if (thumbs)
        for (int y = 0; y < image.height(); ++y)
            std::copy_n(thumbs->small.data() + (image.height() - 1 - y) * image.width(),
                        image.width(), reinterpret_cast<uint16_t*>(image.scanLine(y)));
    return QPixmap::fromImage(image);
}
}  // namespace

CMultiChannelDlg::CMultiChannelDlg(const CChannelSet& channels, const CMultiChannelUnit& unit,
                                   QWidget* parent)
    : QDialog(parent), m_channels(channels) {
    setWindowTitle(QStringLiteral("Multi Channel Mixer"));
    m_tabs = new QTabWidget(this);
    const int count = unit.GetChannelCount();
    m_slots.resize(count);
    for (int first = 0; first < count; first += kPerTab) {
        // The last tab may hold fewer channels: with 30 channels, the tabs cover 0-11, 12-23 and
        // 24-29.
        const int last = std::min(first + kPerTab, count);
        auto* page = new QWidget;
        auto* grid = new QGridLayout(page);
        for (int c = first; c < last; ++c) {
            SlotWidgets& s = m_slots[c];
            s.frame = new QGroupBox(QString::asprintf("Channel %i", c + 1), page);
            auto* box = new QVBoxLayout(s.frame);
            s.thumb = new QLabel(s.frame);
            s.thumb->setPixmap(ThumbPixmap(unit.GetChannel(c).thumbs.get()));
            s.enable = new QCheckBox(s.frame);
            box->addWidget(s.thumb);
            box->addWidget(s.enable);
            // Row and column count within the tab: channel index 17 is the sixth on the second
            // tab, so it sits at row 1, column 1.
            grid->addWidget(s.frame, (c - first) / 4, (c - first) % 4);
            connect(s.enable, &QCheckBox::toggled, this, [this, c](bool on) {
                // While mapping is on, a toggle leaves the stored flag alone.
                if (!m_channels.m_bMapPageToChannel) m_channels.m_channels[c] = on ? 1 : 0;
            });
        }
        m_tabs->addTab(page, QString::asprintf("Channel %i...%i", first + 1, first + kPerTab));
    }
    m_map = new QCheckBox(QStringLiteral("Map Page To Channel"), this);
    m_selectAll = new QPushButton(QStringLiteral("Select All"), this);
    m_deselectAll = new QPushButton(QStringLiteral("Deselect All"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* row = new QHBoxLayout;
    row->addWidget(m_map);
    row->addWidget(m_selectAll);
    row->addWidget(m_deselectAll);
    row->addStretch();
    row->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(row);

    m_map->setChecked(m_channels.m_bMapPageToChannel != 0);
    connect(m_map, &QCheckBox::toggled, this, [this](bool on) {
        m_channels.m_bMapPageToChannel = on ? 1 : 0;
        ShowChannels();
    });
    connect(m_selectAll, &QPushButton::clicked, this, [this] {
        // Select All and Deselect All set every stored flag whatever the mapping; with mapping on,
        // the boxes still show as mapped.
        m_channels.m_channels.fill(1);
        ShowChannels();
    });
    connect(m_deselectAll, &QPushButton::clicked, this, [this] {
        m_channels.m_channels.fill(0);
        ShowChannels();
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ShowChannels();
}

void CMultiChannelDlg::ShowChannels() {
    const bool map = m_channels.m_bMapPageToChannel != 0;
    for (int c = 0; c < static_cast<int>(m_slots.size()); ++c) {
        QCheckBox* box = m_slots[c].enable;
        // Signals are blocked so that setting the check state here does not write back into the
        // flags through the toggle handler.
        const QSignalBlocker quiet(box);
        box->setText(map ? QString::asprintf("Page %i", c + 1) : QStringLiteral("Enable"));
        // Mapped, every box shows checked; otherwise each box shows its own stored flag.
        box->setChecked(map || m_channels.m_channels[c] != 0);
        box->setEnabled(!map);
    }
}
