// Arbitrary bytes into the framework archive: nested object references, strings, counts and
// arrays, the way catalogue items nest their images.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_exception.h"
#include "platform/fw_archive.h"

namespace {

using platform::FwArchive;
using platform::FwClassInfo;
using platform::FwObject;

// The stored and loaded layouts match: a 16-bit length, that many bytes, a double, then a byte
// counting bytes to skip, which storing always writes as 0.
class FuzzLeaf : public FwObject {
public:
    static const FwClassInfo kClass;
    const FwClassInfo& GetClassInfo() const override { return kClass; }
    void Serialize(FwArchive& ar) override {
        if (ar.IsStoring()) {
            ar.WriteWord(static_cast<uint16_t>(m_bytes.size()));
            ar.WriteRaw(m_bytes.data(), m_bytes.size());
            ar.WriteDouble(m_value);
            ar.WriteByte(0);
        } else {
            // The length is a 16-bit word, so at most 65,535 bytes are requested.
            m_bytes = ar.ReadBytes(ar.ReadWord());
            m_value = ar.ReadDouble();
            ar.Skip(ar.ReadByte());
        }
    }
    std::vector<uint8_t> m_bytes;
    double m_value = 0;
};
const FwClassInfo FuzzLeaf::kClass{"CFuzzLeaf", 0};

// Loads only, reading one of each reader kind in a fixed order; storing writes nothing.
class FuzzNode : public FwObject {
public:
    static const FwClassInfo kClass;
    const FwClassInfo& GetClassInfo() const override { return kClass; }
    void Serialize(FwArchive& ar) override {
        if (ar.IsStoring()) return;
        m_value = ar.ReadInt();
        m_name = ar.ReadString(260);
        m_child = ar.ReadObject();
        m_leaf = ar.ReadObject(&FuzzLeaf::kClass);
        m_children = ar.ReadObjectArray();
        m_ids = ar.ReadDwordArray();
        m_names = ar.ReadStringArray();
        m_count = ar.ReadCount();
        m_big = ar.ReadInt64();
    }
    int32_t m_value = 0;
    std::string m_name;
    std::shared_ptr<FwObject> m_child, m_leaf;
    std::vector<std::shared_ptr<FwObject>> m_children;
    std::vector<uint32_t> m_ids;
    std::vector<std::string> m_names;
    uint32_t m_count = 0;
    int64_t m_big = 0;
};
const FwClassInfo FuzzNode::kClass{"CFuzzNode", 1};

// Runs during static initialisation, so both classes are registered before the first input.
const bool kRegistered = [] {
    auto& registry = platform::FwClassRegistry::Instance();
    registry.Register(FuzzLeaf::kClass, [] { return std::make_shared<FuzzLeaf>(); });
    registry.Register(FuzzNode::kClass, [] { return std::make_shared<FuzzNode>(); });
    return true;
}();

}  // namespace

// Input layout: one version byte, then, while bytes remain, a control byte followed by one object.
// A malformed input ends the loop through one of the two caught exceptions.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::MemoryView view(data, size);
    FwArchive ar(view, FwArchive::load);
    try {
        ar.SetVersion(ar.ReadByte());
        while (ar.BytesLeft() > 0) {
            // An odd control byte resets the maps before the next object is read.
            if (ar.ReadByte() & 1) ar.ResetMaps();
            ar.ReadObject();
        }
    } catch (const platform::ArchiveException&) {
    } catch (const platform::FileException&) {
    }
    return 0;
}
