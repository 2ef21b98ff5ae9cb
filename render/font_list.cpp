/*
 * Builds the process-wide face list on its first use and maps document font ids to entries. Each
 * entry's id is FontIdOf, a CRC-32 of its CP949 name bytes. FindId tries the entries, then font
 * aliases, then the default index. Build resets all state and sets m_initialCount only after its
 * inserts, so Insert sorts names during the build and appends them afterwards, which keeps indices
 * already handed out stable. Storing writes the count and every record; loading only checks the
 * table and skips it.
 */
#include "render/font_list.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

#include "platform/cp949.h"
#include "render/checksum.h"
#include "render/font_aliases.h"

// Different names can share a CRC; FindId then returns the first entry with that id.
uint32_t FontIdOf(std::string_view cp949Name) {
    CCrc32 crc;
    crc.UpdateBuffer(reinterpret_cast<const uint8_t*>(cp949Name.data()), cp949Name.size());
    return static_cast<uint32_t>(crc.GetValue());
}

// ---- FontListEntry

namespace {
const platform::FwClassInfo kEntryClass{"FontListEntry", 1};
const platform::FwClassInfo kListClass{"FontList", 1};

// Byte-wise like strcmp over unsigned bytes.
int CompareNames(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    // memcmp is skipped when the shorter name is empty; with equal prefixes the length decides, so
    // "Ab" sorts before "Abc".
    if (const int c = n ? std::memcmp(a.data(), b.data(), n) : 0; c != 0) return c;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}
}  // namespace

// The id is read from the member, because the parameter has already been moved from by then.
FontListEntry::FontListEntry(InstalledFace face)
    : m_face(std::move(face)), m_fontId(FontIdOf(m_face.Name())) {}

const platform::FwClassInfo& FontListEntry::GetClassInfo() const {
    return kEntryClass;
}

void FontListEntry::Serialize(platform::FwArchive& ar) {
    if (ar.IsStoring()) {
        const LogFontBytes bytes = LogFontToBytes(m_face.logFont);
        ar.WriteRaw(bytes.data(), bytes.size());
        return;
    }
    LogFontBytes bytes;
    ar.ReadExact(bytes.data(), bytes.size());
    m_face.logFont = LogFontFromBytes(bytes);
    // The id is recomputed from the loaded record's name, and the use count restarts at zero.
    m_fontId = FontIdOf(m_face.Name());
    m_useCount = 0;
}

// ---- FontList

FontList::FontList() = default;

FontList::FontList(const std::vector<InstalledFace>& faces, std::string_view defaultName) {
    // This consumes the once flag, so a later EnsureBuilt never enumerates the installed faces
    // over the given list.
    std::call_once(m_built, [&] {
        m_defaultName = defaultName;
        Build(faces);
    });
}

// Const accessors trigger the build, which is why Enumerate is reached through const_cast.
void FontList::EnsureBuilt() const {
    // Enumeration waits for the first use, so no static initialiser depends on another.
    std::call_once(m_built, [this] { const_cast<FontList*>(this)->Enumerate(); });
}

void FontList::Enumerate() {
    // The default name must be set before Build, because Insert compares each inserted name
    // against it to record the default index.
    m_defaultName = MatchedFaceName("Arial");
    if (m_defaultName.empty()) m_defaultName = "Arial";
    Build(EnumerateInstalledFaces());
    if (m_entries.empty()) {
        // Text must still render on a machine without usable faces.
        std::vector<InstalledFace> builtIn;
        // The embedded face lands at index 0, and it is the default only if its name equals
        // m_defaultName.
        builtIn.push_back(EmbeddedFace());
        Build(builtIn);
    }
}

FontList::~FontList() = default;

void FontList::Build(const std::vector<InstalledFace>& faces) {
    m_entries.clear();
    m_defaultIndex = 0;
    m_hasDefault = false;
    // -1 marks a build in progress, which makes Insert place names in sorted order.
    m_initialCount = -1;
    // Nameless faces are skipped, and a duplicate name keeps the first face.
    for (const InstalledFace& face : faces)
        if (!face.Name().empty()) Insert(face);
    m_initialCount = static_cast<int>(m_entries.size());
}

const platform::FwClassInfo& FontList::GetClassInfo() const {
    return kListClass;
}

// The script name is ignored.
int FontList::Add(InstalledFace face, std::string_view /*scriptName*/) {
    EnsureBuilt();
    return Insert(std::move(face));
}

int FontList::Add(const LOGFONTA& logFont, std::string_view scriptName) {
    InstalledFace face;
    face.logFont = logFont;
    face.family = platform::cp949::ToUtf8(logFont.FaceName());
    return Add(std::move(face), scriptName);
}

int FontList::Insert(InstalledFace face) {
    const std::string_view name = face.Name();
    // insertAt starts at the end, so a name with no larger name after it, or any name added after
    // the build, is appended.
    size_t insertAt = m_entries.size();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const int c = CompareNames(m_entries[i]->GetName(), name);
        if (c == 0) return static_cast<int>(i);
        // Sorted while enumerating; appended afterwards.
        if (c > 0 && m_initialCount < 0 && insertAt == m_entries.size()) insertAt = i;
    }
    // This is checked before the move, while name still views the face's own storage.
    const bool isDefault = name == m_defaultName;
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(insertAt),
                     std::make_unique<FontListEntry>(std::move(face)));
    const int index = static_cast<int>(insertAt);
    // For example, with the default at 2, a name sorted into index 1 moves the default to 3, while
    // one appended at 5 leaves it where it is.
    if (isDefault) {
        m_defaultIndex = index;
        m_hasDefault = true;
    } else if (m_hasDefault && index <= m_defaultIndex) {
        ++m_defaultIndex;  // the default entry moved up
    }
    return index;
}

int FontList::FindName(std::string_view cp949Name) const {
    EnsureBuilt();
    // The match is exact byte equality with no case folding, and the first match wins.
    for (int i = 0; i < GetCount(); ++i)
        if (m_entries[static_cast<size_t>(i)]->GetName() == cp949Name) return i;
    return -1;
}

int FontList::FindId(uint32_t id) const {
    EnsureBuilt();
    for (int i = 0; i < GetCount(); ++i)
        if (m_entries[static_cast<size_t>(i)]->GetFontId() == id) return i;
    if (const std::string* target = FontAliasTarget(id)) {
        // An empty target stands for the default face.
        const int index = target->empty() ? -1 : FindName(*target);
        if (index >= 0) return index;
    }
    // This stays 0 when no entry carries the default name, so the first entry serves as the
    // default.
    return m_defaultIndex;
}

void FontList::Serialize(platform::FwArchive& ar) {
    if (ar.IsStoring()) {
        EnsureBuilt();
        ar.WriteDword(static_cast<uint32_t>(m_entries.size()));
        for (const auto& entry : m_entries) {
            const LogFontBytes bytes = LogFontToBytes(entry->GetLogFont());
            ar.WriteRaw(bytes.data(), bytes.size());
        }
        return;
    }
    // Another machine's faces: checked against what is left, then skipped.
    const uint32_t count = ar.ReadDword();
    // Dividing cannot overflow where count times the record size could. For example, with 100
    // bytes left and 60-byte records, a count of 2 exceeds 1 and is refused.
    if (count > ar.BytesLeft() / kLogFontBytes)
        throw platform::ArchiveException(platform::ArchiveException::endOfFile);
    // The count is widened to 64 bits before the multiply, so a count near 2^32 cannot wrap.
    ar.Skip(static_cast<uint64_t>(count) * kLogFontBytes);
}

// Construction here enumerates nothing; the first accessor call builds the list.
FontList g_fontList;
