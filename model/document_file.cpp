// The document file: header, font table, channel set, run settings, pages.
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "model/page.h"
#include "model/vexal_doc.h"
#include "platform/atomic_file.h"
#include "platform/block_reader.h"
#include "platform/block_writer.h"
#include "platform/byte_stream.h"
#include "platform/file.h"
#include "platform/fw_archive.h"
#include "render/font_list.h"
#include "render/page_thumbnail.h"

int g_docVersion = 0;

namespace {

[[noreturn]] void ThrowBadFormat() {
    throw platform::ArchiveException(platform::ArchiveException::badIndex);
}

// Reads signature, magic and version; answers the version. The signature's length byte is
// checked before its bytes are read.
int ReadHeader(platform::FwArchive& ar) {
    const auto& sig = CVexalDoc::kSignature;
    if (ar.ReadByte() != sig.size()) ThrowBadFormat();
    char text[CVexalDoc::kSignature.size()];
    ar.ReadExact(text, sizeof text);
    const bool sameSignature = std::memcmp(text, sig.data(), sig.size()) == 0;
    const bool sameMagic = ar.ReadInt() == CVexalDoc::kMagic;
    const int64_t version = int64_t{ar.ReadInt()} - CVexalDoc::kVersionBias;
    const int v = static_cast<int>(std::clamp<int64_t>(version, -1, CVexalDoc::kVersion + 1));
    g_docVersion = v;
    ar.SetVersion(v);
    if (!sameSignature || !sameMagic || v < CVexalDoc::kMinVersion || v > CVexalDoc::kVersion)
        ThrowBadFormat();
    return v;
}

}  // namespace

void CVexalDoc::SerializeAt(int index, platform::FwArchive& ar) {
    if (ar.IsStoring()) {
        Store(ar);
    } else {
        Load(index, ar, false);
    }
}

void CVexalDoc::Store(platform::FwArchive& ar) {
    ar.SetVersion(kVersion);
    ar.WriteString(kSignature);
    ar.WriteInt(kMagic);
    ar.WriteInt(kVersionBias + kVersion);
    g_fontList.Serialize(ar);
    m_channelSet.Serialize(ar);
    m_runSettings.Serialize(ar);
    m_pages.WritePages(0, m_pages.GetCount() - 1, ar);
}

void CVexalDoc::Load(int index, platform::FwArchive& ar, bool replace) {
    const int v = ReadHeader(ar);
    // Another machine's faces: skipped.
    g_fontList.Serialize(ar);
    std::optional<CChannelSet> channels;
    if (v >= 12) channels.emplace().Serialize(ar);
    std::optional<RunSettings> run;
    if (v >= 10) run.emplace().Serialize(ar);

    // The page array inserts only once every page was read; nothing below throws.
    const int before = m_pages.GetCount();
    if (replace) index = 0;
    if (index < 0 || index > before) index = before;
    m_pages.ReadPages(index, ar);
    // Opening: the pages held before go now that the new ones are in.
    if (replace && before > 0) {
        const int count = m_pages.GetCount();
        m_pages.DeletePages(count - before, count - 1);
    }
    if (channels) m_channelSet.Assign(*channels);
    if (run) {
        m_runSettings = *run;
    } else {
        m_runSettings = RunSettings{};
        m_runSettings.end = m_pages.GetCount() - 1;
    }
    m_runSettings.Clamp(m_pages.GetCount());
}

std::vector<uint8_t> CVexalDoc::ToBytes() {
    platform::MemoryStream stream;
    // Sized once for pages of a thumbnail and a few kilobytes of objects each.
    constexpr size_t kThumbnailBytes =
        size_t{CPageThumbnail::kSize.cx} * CPageThumbnail::kSize.cy * 2;
    stream.Reserve((size_t{64} << 10) +
                   static_cast<size_t>(m_pages.GetCount()) * (kThumbnailBytes + (4u << 10)));
    platform::FwArchive ar(stream, platform::FwArchive::store);
    Store(ar);
    ar.Flush();
    return stream.TakeBytes();
}

void CVexalDoc::WriteFile(const std::filesystem::path& path) {
    // Written as it is made: no copy of the whole document in memory, each block written
    // to the file while the next one is made, and the disk gets the first blocks while the
    // last ones are still being made.
    platform::AtomicFile file(path);
    platform::BlockWriter out(file, platform::BlockWriter::kBlockSize,
                              platform::BlockWriter::Behind::on);
    platform::FwArchive ar(out, platform::FwArchive::store);
    Store(ar);
    ar.Flush();
    file.Commit();
}

void CVexalDoc::ReadFile(int index, const std::filesystem::path& path, bool replace) {
    // Read as it is taken apart, a block at a time: no copy of the whole file in memory, and
    // a file that is not a document is refused from its first block. The thumbnails are left
    // in the file, kept open, until they are wanted, and the blocks are reused.
    const auto file = std::make_shared<platform::File>(path, platform::File::Mode::Read);
    platform::BlockReader in(*file, platform::BlockReader::kBlockSize,
                             platform::BlockReader::Ahead::on);
    in.SetLaterFile(file);
    platform::FwArchive ar(in, platform::FwArchive::load);
    Load(index, ar, replace);
}

void CVexalDoc::InsertDocument(int index, const std::filesystem::path& path) {
    ReadFile(index, path, false);
}

void CVexalDoc::ImportForeignDocument(int index, const std::filesystem::path& path,
                                      const ForeignConverter& convert) {
    const std::filesystem::path temp = convert ? convert(path) : std::filesystem::path();
    if (temp.empty()) return;
    // The temporary file goes whatever the insertion did.
    struct Remover {
        const std::filesystem::path& p;
        ~Remover() {
            std::error_code ec;
            std::filesystem::remove(p, ec);
        }
    } remover{temp};
    InsertDocument(index, temp);
}
