/*
 * Edits the fills of one colour record: face, border and shadow. Each fill is a ColorSet with two
 * colours, an angle and an optional texture path. The fill buttons set m_selected. The Top, Both
 * and Bottom buttons pick which of the selected fill's two colours the number fields and the
 * palette write. The fields hold that colour split into R, G, B and a transparency percent; edits
 * pack them back into one 32-bit value and store it. Every change posts the whole record to the
 * active view, as a text fill or a shape fill depending on the subclass.
 */
#include "app/attributes/color_pane.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "app/attributes/attr_text.h"
#include "app/attributes/attr_view_link.h"
#include "app/attributes/fill_swatch.h"
#include "app/attributes/num_field.h"
#include "app/attributes/palette_button.h"
#include "app/attributes/pane_controls.h"
#include "app/attributes/transparency.h"
#include "app/common/private_message.h"
#include "app/dialogs/open_dialog.h"
#include "devices/working_folders.h"
#include "model/page_object.h"
#include "platform/cp949.h"

namespace {

QPushButton* AddPushRadio(QWidget* pane, QButtonGroup* group, int id, int value,
                          const QString& text, int left, int top, int right, int bottom) {
    auto* b = new QPushButton(text, pane);
    b->setObjectName(QString::number(id));
    b->setCheckable(true);
    b->setFocusPolicy(Qt::TabFocus);
    group->addButton(b, value);
    PlaceAt(b, left, top, right, bottom);
    return b;
}

CFillSwatch* AddSwatch(QWidget* pane, int left, int top, int right, int bottom) {
    auto* s = new CFillSwatch(pane);
    PlaceAt(s, left, top, right, bottom);
    return s;
}

// Fields 40031 to 40035 have the up-downs 40045 to 40049.
CNumField* AddField(QWidget* pane, int id, int low, int high, int left, int top, int right,
                    int bottom) {
    return new CNumField(pane, id, low, high, Edges(left, top, right, bottom), id + 14);
}

ColorSet InitialFill(uint32_t c1, uint32_t c2, int angle) {
    ColorSet f;
    f.color1 = c1;
    f.color2 = c2;
    f.angle = angle;
    return f;
}

}  // namespace

CColorPane::CColorPane(QWidget* parent) : QWidget(parent) {
    // The face fill starts at a 45 degree angle and the other two at 0, until Refresh copies the
    // view's record in.
    m_attr.SetAll(InitialFill(0xFFFFFFFF, 0xFF0000FF, 45), InitialFill(0xFF000000, 0x80000000, 0),
                  InitialFill(0xC0000000, 0xC0000000, 0));
    PlaceAt(this, 0, 0, 606, 138);

    AddGroup(this, QString(), 0, 0, 140, 138);
    m_fillGroup = new QButtonGroup(this);
    // The swatch tops are 39 pixels apart, which lines each swatch up with its fill button.
    const int swatchTops[CColorAttr::kFillCount] = {15, 54, 93};
    AddPushRadio(this, m_fillGroup, kFaceId, 0, AttrText("Face", "표면"), 16, 23, 70, 44);
    m_fillSwatch[0] = AddSwatch(this, 81, swatchTops[0], 125, swatchTops[0] + 36);
    m_fillSwatch[0]->RegisterDropTarget();
    AddPushRadio(this, m_fillGroup, kBorderId, 1, AttrText("Border", "테두리"), 16, 62, 70, 83);
    m_fillSwatch[1] = AddSwatch(this, 81, swatchTops[1], 125, swatchTops[1] + 36);
    m_fillSwatch[1]->RegisterDropTarget();
    AddPushRadio(this, m_fillGroup, kShadowId, 2, AttrText("Shadow", "그림자"), 16, 101, 70, 122);
    m_fillSwatch[2] = AddSwatch(this, 81, swatchTops[2], 125, swatchTops[2] + 36);
    m_fillSwatch[2]->RegisterDropTarget();

    AddGroup(this, AttrText("Palette", "팔레트"), 140, 0, 457, 138);
    m_choiceGroup = new QButtonGroup(this);
    // The button values kFirst, kBoth and kSecond are what ReadControls stores in m_choice.
    AddPushRadio(this, m_choiceGroup, kFirstColourId, kFirst, AttrText("Top", "위"), 156, 21, 207,
                 39);
    AddPushRadio(this, m_choiceGroup, kBothColoursId, kBoth, AttrText("Both", "양쪽"), 156, 39,
                 207, 57);
    AddPushRadio(this, m_choiceGroup, kSecondColourId, kSecond, AttrText("Bottom", "아래"), 156,
                 57, 207, 75);
    m_firstSwatch = AddSwatch(this, 216, 18, 252, 47);
    m_secondSwatch = AddSwatch(this, 216, 49, 252, 78);
    AddLabel(this, QStringLiteral("R:"), 261, 20, 286, 36);
    m_redField = AddField(this, kRedId, 0, 255, 278, 18, 328, 36);
    AddLabel(this, QStringLiteral("G:"), 261, 41, 286, 57);
    m_greenField = AddField(this, kGreenId, 0, 255, 278, 39, 328, 57);
    AddLabel(this, QStringLiteral("B:"), 261, 62, 286, 78);
    m_blueField = AddField(this, kBlueId, 0, 255, 278, 60, 328, 78);
    AddLabel(this, AttrText("Transp.:", "투명도:"), 342, 20, 382, 36);
    m_transparencyField = AddField(this, kTransparencyId, 0, 100, 385, 18, 439, 36);
    AddLabel(this, AttrText("Angle:", "각도:"), 342, 62, 382, 78);
    m_angleField = AddField(this, kAngleId, -90, 90, 385, 60, 439, 78);
    m_palette = new CPaletteButton(this);
    m_palette->setObjectName(QString::number(kPaletteId));
    PlaceAt(m_palette, 156, 86, 425, 130);
    auto* upDown = new CUpDown(kPaletteUpDownId, this);
    PlaceAt(upDown, 425, 86, 439, 130);

    AddGroup(this, AttrText("Texture", "텍스쳐"), 457, 0, 606, 138);
    m_textureSwatch = AddSwatch(this, 471, 18, 592, 110);
    m_textureSwatch->setObjectName(QString::number(kTextureId));
    m_textureLabel = AddLabel(this, QStringLiteral("[ ]"), 471, 115, 592, 131, true);

    connect(m_fillGroup, &QButtonGroup::buttonClicked, this, [this] { OnFillClicked(); });
    connect(m_choiceGroup, &QButtonGroup::buttonClicked, this, [this] { OnChoiceClicked(); });
    for (CNumField* f :
         {m_redField, m_greenField, m_blueField, m_transparencyField, m_angleField})
        connect(f, &CNumField::edited, this, [this] { OnNumberEdited(); });
    // The up-down steps the palette directly without the pane; the pane only hears of a click on a
    // palette colour.
    connect(upDown, &CUpDown::delta, m_palette, &CPaletteButton::CyclePalette);
    connect(m_palette, &CPaletteButton::clicked, this, [this] { OnPaletteClicked(); });
    connect(m_textureSwatch, &CFillSwatch::clicked, this, [this] { OnTextureClicked(); });

    UpdateSwatches();
    ShowSelectedColour();
    LoadControls();
    SetFontAll(this, PaneFont());
    m_initialised = true;
}

void CColorPane::Refresh() {
    LoadFromView();
    // Before construction has finished, Refresh only copies the view's record.
    if (!m_initialised) return;
    // NormaliseChoice runs before the swatches are drawn and the colour is shown, so a selected
    // fill with equal colours shows as Both.
    NormaliseChoice();
    UpdateSwatches();
    ShowSelectedColour();
    LoadControls();
}

void CColorPane::LoadTransparency() {
    IAttrViewLink* link = GetAttrViewLink();
    // Without a view the transparency keeps its value.
    if (link && link->Target()) m_transparency = link->PictureTransparency();
    if (m_initialised) LoadControls();
}

void CColorPane::ReadControls() {
    // checkedId is -1 when no button is checked; the previous selection then stays.
    if (m_fillGroup->checkedId() >= 0) m_selected = m_fillGroup->checkedId();
    if (m_choiceGroup->checkedId() >= 0) m_choice = m_choiceGroup->checkedId();
    m_red = m_redField->Read();
    m_green = m_greenField->Read();
    m_blue = m_blueField->Read();
    m_transparency = m_transparencyField->Read();
    m_angle = m_angleField->Read();
}

void CColorPane::LoadControls() {
    m_loading = true;
    if (QAbstractButton* b = m_fillGroup->button(m_selected)) b->setChecked(true);
    if (QAbstractButton* b = m_choiceGroup->button(m_choice)) b->setChecked(true);
    m_redField->Load(m_red);
    m_greenField->Load(m_green);
    m_blueField->Load(m_blue);
    m_transparencyField->Load(m_transparency);
    m_angleField->Load(m_angle);
    m_loading = false;
}

void CColorPane::UpdateSwatches() {
    for (int i = 0; i < CColorAttr::kFillCount; ++i) m_fillSwatch[i]->SetColorSet(m_attr.GetColorSet(i));
    // The Top swatch shows colour 1 as a solid colour and the Bottom swatch colour 2, neither with
    // a texture. The texture swatch shows the fill's path with both colours set to 0.
    const ColorSet& fill = m_attr.GetColorSet(m_selected);
    ColorSet first = fill;
    first.color2 = first.color1;
    first.SetPath("");
    m_firstSwatch->SetColorSet(first);
    ColorSet second = fill;
    second.color1 = second.color2;
    second.SetPath("");
    m_secondSwatch->SetColorSet(second);
    ColorSet texture = fill;
    texture.color1 = texture.color2 = 0;
    m_textureSwatch->SetColorSet(texture);
    UpdateTextureLabel();
}

void CColorPane::UpdateTextureLabel() {
    const ColorSet& fill = m_attr.GetColorSet(m_selected);
    if (!fill.HasTexture()) {
        m_textureLabel->setText(QStringLiteral("[ ]"));
        return;
    }
    const QFontMetrics metrics(m_textureLabel->font());
    // The room for the path is the label's width minus the brackets' width and 2 pixels. A longer
    // path is cut in the middle with an ellipsis, so its start and end remain.
    const int room = m_textureLabel->width() - metrics.horizontalAdvance(QStringLiteral("[]")) - 2;
    // The stored path is in code page 949 and is converted here for display.
    const QString path = QString::fromStdString(platform::cp949::ToUtf8(fill.GetPath()));
    m_textureLabel->setText(QLatin1Char('[') + metrics.elidedText(path, Qt::ElideMiddle, room) +
                            QLatin1Char(']'));
}

void CColorPane::ShowSelectedColour() {
    const ColorSet& fill = m_attr.GetColorSet(m_selected);
    // Both and Top read colour 1; only Bottom reads colour 2.
    const uint32_t c = m_choice == kSecond ? fill.color2 : fill.color1;
    // Example: 0x80FF8000 splits into alpha 0x80, red 255, green 128 and blue 0.
    m_red = static_cast<int>(c >> 16 & 0xFF);
    m_green = static_cast<int>(c >> 8 & 0xFF);
    m_blue = static_cast<int>(c & 0xFF);
    m_transparency = TransparencyFromAlpha(c >> 24);
    m_angle = fill.angle;
}

void CColorPane::NormaliseChoice() {
    const ColorSet& fill = m_attr.GetColorSet(m_selected);
    // After this, m_choice is kBoth exactly when the selected fill's two colours are equal.
    if (fill.color1 == fill.color2)
        m_choice = kBoth;
    else if (m_choice == kBoth)
        m_choice = kFirst;
}

void CColorPane::StoreColour(uint32_t colour) {
    ColorSet& fill = m_attr.GetColorSet(m_selected);
    // Both writes the colour into both slots, which keeps them equal.
    if (m_choice == kFirst || m_choice == kBoth) fill.color1 = colour;
    if (m_choice == kBoth || m_choice == kSecond) fill.color2 = colour;
}

void CColorPane::OnFillClicked() {
    if (!m_initialised) return;
    // ReadControls picks up the newly checked fill first, so every step below works on it.
    ReadControls();
    UpdateSwatches();
    NormaliseChoice();
    ShowSelectedColour();
    LoadControls();
    NotifyView();
}

void CColorPane::OnChoiceClicked() {
    if (!m_initialised) return;
    const int previous = m_choice;
    ReadControls();
    if (m_choice == kBoth) {
        ColorSet& fill = m_attr.GetColorSet(m_selected);
        // Switching to Both copies the colour being edited into the other slot. From Top, colour 2
        // takes colour 1; from Bottom or Both, colour 1 takes colour 2.
        if (previous == kFirst)
            fill.color2 = fill.color1;
        else
            fill.color1 = fill.color2;
        UpdateSwatches();
    }
    ShowSelectedColour();
    LoadControls();
    NotifyView();
}

void CColorPane::OnNumberEdited() {
    if (!m_initialised || m_loading) return;
    ReadControls();
    // The alpha derived from the transparency goes in the top byte, with R, G and B below it. Red
    // 255, green 128 and blue 0 fill the low three bytes as FF8000.
    StoreColour(AlphaFromTransparency(m_transparency) << 24 |
                static_cast<uint32_t>(m_red << 16 | m_green << 8 | m_blue));
    m_attr.GetColorSet(m_selected).angle = m_angle;
    IAttrViewLink* link = GetAttrViewLink();
    // An image or background-image object also takes the transparency directly, in addition to
    // receiving the posted record.
    if (CPageObject* current = link ? link->CurrentObject() : nullptr;
        current && (current->GetType() == OBJ_IMAGE || current->GetType() == OBJ_BACK_IMAGE))
        current->SetTransparency(m_transparency);
    UpdateSwatches();
    NotifyView();
}

void CColorPane::OnPaletteClicked() {
    if (!m_initialised) return;
    ReadControls();
    // The palette colour's own top byte is dropped and the alpha comes from the transparency
    // field, so picking a colour keeps the current transparency.
    StoreColour((m_palette->GetPickedColour() & 0x00FFFFFFu) |
                AlphaFromTransparency(m_transparency) << 24);
    UpdateSwatches();
    ShowSelectedColour();
    LoadControls();
    NotifyView();
}

void CColorPane::OnTextureClicked() {
    if (!m_initialised) return;
    ColorSet& fill = m_attr.GetColorSet(m_selected);
    // A click on a textured fill clears the texture; a click on a plain fill asks for a picture.
    if (fill.HasTexture()) {
        fill.SetPath("");
    } else {
        const PreviewChoice choice = ChooseWithPreview(
            this, "Image Files (*.tga;*.bmp;*.jpg)|*.tga;*.bmp;*.jpg|All Files (*.*)|*.*||",
            QString::fromStdString(g_textureDir.string()), std::make_unique<CPicturePreviewer>());
        if (!choice.files.isEmpty()) {
            const auto path = platform::cp949::FromUtf8(choice.files.front().toStdString());
            // The texture folder is remembered only when the path converts to code page 949 and
            // the fill accepts it. Otherwise a warning shows and the fill stays plain.
            if (path && fill.SetPath(*path))
                g_textureDir = choice.folder.toStdString();
            else
                QMessageBox::warning(this, QString(),
                                     AttrText("The picture's path cannot be used.",
                                              "그림 파일의 경로를 쓸 수 없습니다."));
        }
    }
    // A cancelled chooser leaves the fill as it was, but the record is still posted.
    UpdateSwatches();
    NotifyView();
}

void CColorPane::OnSwatchDropped(const QObject* swatch) {
    // All the fills are copied back from their swatches, not only the dropped one.
    for (int i = 0; i < CColorAttr::kFillCount; ++i)
        m_attr.GetColorSet(i) = m_fillSwatch[i]->GetColorSet();
    int dropped = 0;
    // A sender that matches no swatch counts as fill 0.
    for (int i = 0; i < CColorAttr::kFillCount; ++i)
        if (swatch == m_fillSwatch[i]) dropped = i;
    // The controls reload only when the dropped fill is the one being edited; the record is posted
    // either way.
    if (dropped == m_selected) {
        UpdateSwatches();
        NormaliseChoice();
        ShowSelectedColour();
        LoadControls();
    }
    NotifyView();
}

bool CColorPane::event(QEvent* event) {
    // The message's wParam carries the swatch's address. The event is consumed even before
    // construction has finished.
    if (CPrivateMessageEvent::MessageOf(event) == WM_USER_DROP_FILL) {
        if (m_initialised)
            OnSwatchDropped(
                reinterpret_cast<const QObject*>(static_cast<CPrivateMessageEvent*>(event)->wParam));
        return true;
    }
    return QWidget::event(event);
}

CTextColorPane::CTextColorPane(QWidget* parent) : CColorPane(parent) {
    setObjectName(QStringLiteral("CTextColorPane"));
}

void CTextColorPane::NotifyView() {
    // Text fills post as WM_USER_TEXT_FILL with the whole record and with wParam and lParam both
    // 0; the shape pane below posts WM_USER_SHAPE_FILL.
    PostToActiveView(WM_USER_TEXT_FILL, 0, 0, m_attr);
}

void CTextColorPane::LoadFromView() {
    IAttrViewLink* link = GetAttrViewLink();
    // With no view the pane keeps its last record.
    if (const CColorAttr* fills = link ? link->CurrentTextFill() : nullptr) m_attr.Assign(*fills);
}

CShapeColorPane::CShapeColorPane(QWidget* parent) : CColorPane(parent) {
    setObjectName(QStringLiteral("CShapeColorPane"));
}

void CShapeColorPane::NotifyView() {
    PostToActiveView(WM_USER_SHAPE_FILL, 0, 0, m_attr);
}

void CShapeColorPane::LoadFromView() {
    IAttrViewLink* link = GetAttrViewLink();
    if (const CColorAttr* fills = link ? link->CurrentShapeFill() : nullptr) m_attr.Assign(*fills);
}

CColorPane::~CColorPane() {
    DisconnectControls(this);
}
