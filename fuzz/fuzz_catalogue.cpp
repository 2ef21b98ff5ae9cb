// Arbitrary bytes as a catalogue file (current and older layout) and as a "Catalogue
// Object" clipboard block.
#include <cstddef>
#include <cstdint>
#include <exception>

#include "catalogue/catalogue.h"
#include "catalogue/catalogue_ob.h"
#include "platform/byte_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    catalogue::RegisterCatalogueClasses();
    try {
        platform::MemoryView file(data, size);
        catalogue::CCatalogue cat;
        cat.Load(file);
        for (int i = 0; i < cat.GetCount(); ++i) (void)cat.GetItem(i)->ToCatalogueObjectBlock();
    } catch (const std::exception&) {
    }
    try {
        auto item = catalogue::CCatalogueOb::FromCatalogueObjectBlock({data, size});
        (void)item->ToCatalogueObjectBlock();
    } catch (const std::exception&) {
    }
    return 0;
}
