// Arbitrary bytes as a document file inserted into a document that holds a page: either the
// whole file is taken, with run settings in range, or the document stays as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "model/page.h"
#include "model/vexal_doc.h"
#include "platform/byte_stream.h"
#include "platform/fw_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CVexalDoc doc;
    doc.GetPages().InsertNewPage(0);
    doc.GetRunSettings() = RunSettings{1, 0, 0, 7, 9};
    doc.GetChannelSet().m_channels[3] = 1;
    const CPage* kept = doc.GetPage(0);
    platform::MemoryView view(data, size);
    platform::FwArchive ar(view, platform::FwArchive::load);
    try {
        doc.SerializeAt(1, ar);
    } catch (const platform::ArchiveException&) {
        if (doc.GetPageCount() != 1 || doc.GetPage(0) != kept ||
            !(doc.GetRunSettings() == RunSettings{1, 0, 0, 7, 9}) ||
            doc.GetChannelSet().m_channels[3] != 1)
            std::abort();
        return 0;
    }
    const RunSettings& run = doc.GetRunSettings();
    if (doc.GetPage(0) != kept || run.mode < 0 || run.mode > 5 || run.start < 0 ||
        run.start > run.end || run.end >= doc.GetPageCount() || run.repeat < 1 ||
        run.repeat > 100 || run.delay < 0 || run.delay > 999)
        std::abort();
    return 0;
}
