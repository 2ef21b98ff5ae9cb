// The process-wide list of installed outline faces, sorted by name. Documents name a face by
// its font id (a CRC-32 of the CP949 name bytes), and store the whole list as their font table.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/fw_archive.h"
#include "render/installed_faces.h"
#include "render/win_font_records.h"

// The id a face name gets: CCrc32 from 0 over its bytes.
uint32_t FontIdOf(std::string_view cp949Name);

class FontListEntry : public platform::FwObject {
public:
    FontListEntry() = default;
    explicit FontListEntry(InstalledFace face);

    const platform::FwClassInfo& GetClassInfo() const override;
    // The raw 60-byte record; loading recomputes the id and clears the use counter.
    void Serialize(platform::FwArchive& ar) override;

    const LOGFONTA& GetLogFont() const { return m_face.logFont; }
    uint32_t GetFontId() const { return m_fontId; }
    std::string_view GetName() const { return m_face.Name(); }
    // Where the glyphs come from (not part of any file).
    const InstalledFace& GetFace() const { return m_face; }

    void ResetUseCount() { m_useCount = 0; }
    void AddUse() { ++m_useCount; }
    int32_t GetUseCount() const { return m_useCount; }

private:
    InstalledFace m_face;
    uint32_t m_fontId = 0;
    int32_t m_useCount = 0;
};

class FontList : public platform::FwObject {
public:
    // Enumerates fontconfig's faces at the first use; with none usable, the list holds the
    // built-in face.
    FontList();
    // A list of the given faces, in enumeration order; `defaultName` (CP949) names the
    // default face ("Arial" when that face is installed under its own name).
    FontList(const std::vector<InstalledFace>& faces, std::string_view defaultName);
    ~FontList() override;
    FontList(const FontList&) = delete;
    FontList& operator=(const FontList&) = delete;

    const platform::FwClassInfo& GetClassInfo() const override;
    // The document's font table: uint32 count, then count 60-byte LOGFONTA records. Reading
    // skips the records; a count larger than the bytes left is refused before anything moves.
    void Serialize(platform::FwArchive& ar) override;

    int GetCount() const {
        EnsureBuilt();
        return static_cast<int>(m_entries.size());
    }
    // The caller passes an index inside the list.
    const FontListEntry& GetAt(int index) const {
        EnsureBuilt();
        return *m_entries[static_cast<size_t>(index)];
    }
    int GetDefaultIndex() const {
        EnsureBuilt();
        return m_defaultIndex;
    }
    // The first entry with the id; else the entry an alias of the id names (the Windows
    // faces documents were written with); else the default index (0 for an empty list).
    int FindId(uint32_t id) const;
    // Index of the entry with exactly this name, -1 when none.
    int FindName(std::string_view cp949Name) const;
    // Returns the index of an entry of the same name when there is one.
    int Add(InstalledFace face, std::string_view scriptName = {});
    // A face known only by its record: its glyphs come from fontconfig's family of that name.
    int Add(const LOGFONTA& logFont, std::string_view scriptName);

private:
    void EnsureBuilt() const;
    void Enumerate();
    void Build(const std::vector<InstalledFace>& faces);
    int Insert(InstalledFace face);

    mutable std::once_flag m_built;
    std::vector<std::unique_ptr<FontListEntry>> m_entries;
    std::string m_defaultName;
    int m_defaultIndex = 0;
    bool m_hasDefault = false;
    int m_initialCount = -1;
};

extern FontList g_fontList;
