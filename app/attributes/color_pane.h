// The colour panes of the "색상" tab: the face, border and shadow fills of text (clocks
// included) or of shapes, edited on swatches, a palette, number fields and a texture
// chooser. After each change the pane posts its message to the active view.
#pragma once

#include <QWidget>

#include "render/color_attr.h"

class CFillSwatch;
class CNumField;
class CPaletteButton;
class QButtonGroup;
class QLabel;

class CColorPane : public QWidget {
    Q_OBJECT
public:
    enum : int {
        kRedId = 40031,
        kGreenId = 40032,
        kBlueId = 40033,
        kTransparencyId = 40034,
        kAngleId = 40035,
        kFaceId = 40036,
        kFirstColourId = 40037,
        kBorderId = 40038,
        kShadowId = 40039,
        kBothColoursId = 40040,
        kSecondColourId = 40041,
        kPaletteUpDownId = 40042,
        kPaletteId = 40043,
        kTextureId = 40044,
    };
    enum Choice { kFirst = 0, kBoth = 1, kSecond = 2 };

    explicit CColorPane(QWidget* parent);
    ~CColorPane() override;

    // Takes the view's fills and shows them.
    void Refresh();
    // Takes the transparency of the picture the view's colour pane edits.
    void LoadTransparency();
    const CColorAttr& GetAttr() const { return m_attr; }
    int GetSelectedFill() const { return m_selected; }
    int GetChoice() const { return m_choice; }

    CFillSwatch* FillSwatch(int fill) const { return m_fillSwatch[fill]; }
    CFillSwatch* FirstColourSwatch() const { return m_firstSwatch; }
    CFillSwatch* SecondColourSwatch() const { return m_secondSwatch; }
    CFillSwatch* TextureSwatch() const { return m_textureSwatch; }
    CPaletteButton* PaletteButton() const { return m_palette; }

protected:
    virtual void NotifyView() = 0;
    virtual void LoadFromView() = 0;
    bool event(QEvent* event) override;

    CColorAttr m_attr;

private:
    void ReadControls();
    void LoadControls();
    void UpdateSwatches();
    void ShowSelectedColour();
    void NormaliseChoice();
    // Stores the colour by the choice: first, both or second.
    void StoreColour(uint32_t colour);
    void UpdateTextureLabel();

    void OnFillClicked();
    void OnChoiceClicked();
    void OnNumberEdited();
    void OnPaletteClicked();
    void OnTextureClicked();
    void OnSwatchDropped(const QObject* swatch);

    int m_transparency = 0;
    int m_blue = 0;
    int m_angle = 0;
    int m_green = 0;
    int m_red = 0;
    int m_selected = CColorAttr::kFace;
    int m_choice = kBoth;

    QButtonGroup* m_fillGroup;
    QButtonGroup* m_choiceGroup;
    CFillSwatch* m_fillSwatch[CColorAttr::kFillCount];
    CFillSwatch* m_firstSwatch;
    CFillSwatch* m_secondSwatch;
    CFillSwatch* m_textureSwatch;
    QLabel* m_textureLabel;
    CNumField* m_redField;
    CNumField* m_greenField;
    CNumField* m_blueField;
    CNumField* m_transparencyField;
    CNumField* m_angleField;
    CPaletteButton* m_palette;
    bool m_loading = false;
    bool m_initialised = false;
};

// The fills of text, clocks and resident clocks: WM_USER+102.
class CTextColorPane : public CColorPane {
    Q_OBJECT
public:
    explicit CTextColorPane(QWidget* parent);

protected:
    void NotifyView() override;
    void LoadFromView() override;
};

// The fills of shapes, and the transparency of pictures: WM_USER+104.
class CShapeColorPane : public CColorPane {
    Q_OBJECT
public:
    explicit CShapeColorPane(QWidget* parent);

protected:
    void NotifyView() override;
    void LoadFromView() override;
};
