// Multi Channel Mixer: which of the mixer's channels take the document's pages, edited on a
// copy of a channel set, with each channel's last thumbnail.
#pragma once

#include <QDialog>
#include <vector>

#include "model/channel_set.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class CMultiChannelUnit;

class CMultiChannelDlg final : public QDialog {
    Q_OBJECT
public:
    enum ControlId : int { kTabs = 40400, kEnable = 40401, kMap = 40402, kSelectAll = 40403,
                           kDeselectAll = 40404 };
    static constexpr int kPerTab = 12;

    CMultiChannelDlg(const CChannelSet& channels, const CMultiChannelUnit& unit,
                     QWidget* parent = nullptr);

    const CChannelSet& GetChannels() const { return m_channels; }
    QTabWidget* Tabs() const { return m_tabs; }
    QCheckBox* MapBox() const { return m_map; }
    QPushButton* SelectAllButton() const { return m_selectAll; }
    QPushButton* DeselectAllButton() const { return m_deselectAll; }
    // The check box of channel `index` (0-based).
    QCheckBox* EnableBox(int index) const { return m_slots[index].enable; }
    QGroupBox* Slot(int index) const { return m_slots[index].frame; }

private:
    struct SlotWidgets {
        QGroupBox* frame = nullptr;
        QLabel* thumb = nullptr;
        QCheckBox* enable = nullptr;
    };
    void ShowChannels();

    CChannelSet m_channels;
    QTabWidget* m_tabs;
    QCheckBox* m_map;
    QPushButton* m_selectAll;
    QPushButton* m_deselectAll;
    std::vector<SlotWidgets> m_slots;
};
