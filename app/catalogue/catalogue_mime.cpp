/*
 * Converts catalogue items to and from QMimeData for the clipboard and for drag and drop. An
 * outgoing item is first offered whole, as its serialized "Catalogue Object" block. Each kept
 * block is then added: named blocks under their own MIME type, CF_TEXT as Qt text decoded from
 * code page 949, and CF_DIB as an image. Incoming data is read as a Catalogue Object, else as
 * text, else as an image, and a new item is built from it with a name, an icon and one data block.
 * Text crosses between Qt's Unicode strings and the catalogue's code page 949 bytes in both
 * directions.
 */
#include "app/catalogue/catalogue_mime.h"

#include <QImage>

#include "app/catalogue/catalogue_icons.h"
#include "app/common/clipboard_formats.h"
#include "catalogue/catalogue.h"
#include "platform/cp949.h"
#include "render/color_set.h"

using catalogue::CCatalogueOb;

namespace {

// Copies the bytes into a new array; an empty vector gives an empty array.
QByteArray ToQBytes(const std::vector<uint8_t>& v) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}

// A view onto the array's bytes that is valid only while `b` lives unchanged; ItemFromData passes
// a temporary, which lasts until the end of the full expression that parses it.
std::span<const uint8_t> Span(const QByteArray& b) {
    return {reinterpret_cast<const uint8_t*>(b.constData()), static_cast<size_t>(b.size())};
}

// Code page 949 for a name and a CF_TEXT block; what it cannot hold becomes '?'.
std::string ToCp949(const QString& text) {
    std::string out;
    const std::string utf8 = text.toStdString();
    // Converts one code point at a time, so a character code page 949 cannot hold costs only its
    // own '?'; for "aX", where X has no code page 949 form, the result is "a?".
    for (size_t i = 0; i < utf8.size();) {
        char32_t ch = 0;
        size_t n = platform::cp949::DecodeUtf8(utf8, i, ch);
        // When DecodeUtf8 reports no length, one byte is consumed and '?' is written, so the loop
        // always advances.
        if (n == 0) n = 1, ch = U'?';
        std::string piece;
        // Re-encodes the single code point so that FromUtf8 converts it on its own.
        platform::cp949::AppendUtf8(piece, ch);
        out += platform::cp949::FromUtf8(piece).value_or("?");
        i += n;
    }
    return out;
}

}  // namespace

QString CatalogueObjectMime() {
    return QString::fromStdString(ClipboardMimeType(catalogue::kCatalogueObjectFormat));
}

// The colour set's own type when cfColorSet is set, else the type derived from the first clipboard
// format name.
QString ColorSetMimeType() {
    return QString::fromStdString(cfColorSet.empty() ? ClipboardMimeType(kClipboardFormatNames[0])
                                                     : cfColorSet);
}

QString BlockMime(const catalogue::CatalogueBlock& block) {
    if (!block.name.empty()) return QString::fromStdString(ClipboardMimeType(block.name));
    return {};
}

// Serializes the whole item into one block, in the form ItemFromData reads back with
// FromCatalogueObjectBlock.
void OfferAsCatalogueObject(QMimeData& data, const CCatalogueOb& item) {
    data.setData(CatalogueObjectMime(), ToQBytes(item.ToCatalogueObjectBlock()));
}

// `index` must be valid, since `at` throws std::out_of_range otherwise; a block with a name is
// offered under it whatever its format id.
void OfferFormat(QMimeData& data, const CCatalogueOb& item, int index) {
    const catalogue::CatalogueBlock& block = item.Blocks().at(index);
    if (!block.name.empty()) {
        data.setData(BlockMime(block), ToQBytes(block.data));
    } else if (block.format == catalogue::CF_TEXT) {
        // Up to the terminator, never past the block.
        const auto end = std::find(block.data.begin(), block.data.end(), 0);
        // The stored text is code page 949 and NUL-terminated, as ItemFromData writes it; it is
        // converted to UTF-8 for Qt.
        const std::string text = platform::cp949::ToUtf8(std::string(block.data.begin(), end));
        data.setText(QString::fromStdString(text));
    } else if (block.format == catalogue::CF_DIB) {
        catalogue::CDib dib;
        // A packed DIB that fails to parse offers no image at all.
        if (dib.CreateFromPackedDib(block.data)) data.setImageData(DibToImage(dib));
    }
    // Properties (id 0) and standard formats without a counterpart are not offered.
}

void OfferAllFormats(QMimeData& data, const CCatalogueOb& item) {
    // setData keeps one value per MIME type, so a later block of the same type replaces an earlier
    // one; the same holds for text and image data.
    for (int i = 0; i < static_cast<int>(item.Blocks().size()); ++i) OfferFormat(data, item, i);
}

// The caller owns the result; the view hands it to QClipboard::setMimeData or QDrag::setMimeData,
// which take ownership.
QMimeData* PrepareDataSource(const CCatalogueOb& item) {
    auto* data = new QMimeData;
    OfferAsCatalogueObject(*data, item);
    OfferAllFormats(*data, item);
    return data;
}

// Builds a throwaway item whose only block is the fill's record, so a drop target receives an
// ordinary Catalogue Object.
void OfferFillAsCatalogueObject(QMimeData& data, const ColorSet& fill, const QImage& picture) {
    CCatalogueOb item;
    const std::vector<uint8_t> bytes = fill.ToBytes();
    item.AddFormat(0xC000, kClipboardFormatNames[0], bytes);
    item.SetName(fill.HasTexture() ? "Texture" : "Color");
    item.SetIconFromBitmaps(RawFromImage(picture), nullptr);
    OfferAsCatalogueObject(data, item);
}

// Accepts exactly the three sources ItemFromData reads; a damaged Catalogue Object still passes
// here and fails only when it is parsed.
bool OffersInsertableData(const QMimeData* data) {
    return data && (data->hasFormat(CatalogueObjectMime()) || data->hasText() || data->hasImage());
}

std::shared_ptr<CCatalogueOb> ItemFromData(const QMimeData* data, int iconSize, QString* error) {
    if (!data) return nullptr;
    // A Catalogue Object wins even when text or an image is offered too, and a parse failure does
    // not fall back to those.
    if (data->hasFormat(CatalogueObjectMime())) {
        try {
            return CCatalogueOb::FromCatalogueObjectBlock(Span(data->data(CatalogueObjectMime())));
        } catch (const std::exception& e) {
            if (error) *error = QString::fromStdString(catalogue::CCatalogue::DescribeException(e));
            return nullptr;
        }
    }
    auto item = std::make_shared<CCatalogueOb>();
    if (data->hasText()) {
        // Converted first, so the name and the block hold code page 949 bytes; "ab\tc\0d" keeps
        // "ab\tc" in the block and names the item "ab c".
        std::string text = ToCp949(data->text());
        // Up to the first NUL; control characters other than CR and LF become spaces.
        text = text.substr(0, text.find('\0'));
        std::string name = text;
        for (char& c : name)
            if (static_cast<uint8_t>(c) < 32 && c != '\r' && c != '\n') c = ' ';
        item->SetName(name);
        SetIcon(*item, TextItemPicture());
        std::vector<uint8_t> block(text.begin(), text.end());
        // The terminating zero matches OfferFormat, which reads the block up to its first zero
        // byte.
        block.push_back(0);
        item->AddFormat(catalogue::CF_TEXT, "", block);
        return item;
    }
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        catalogue::CDib encoded;
        // Encodes at 24 bits per pixel and then parses the packed bytes again, so the icon is
        // drawn from exactly the stored data; a null image or a failure in either step gives null
        // and no error.
        if (image.isNull() || !encoded.CreateFromBitmap(RawFromImage(image), 24)) return nullptr;
        const std::vector<uint8_t> packed = encoded.CopyToPackedDib();
        catalogue::CDib dib;
        if (!dib.CreateFromPackedDib(packed)) return nullptr;
        item->SetName("Bitmap");
        SetIconFromImage(*item, DibToImage(dib), iconSize);
        item->AddFormat(catalogue::CF_DIB, "", packed);
        return item;
    }
    return nullptr;
}
