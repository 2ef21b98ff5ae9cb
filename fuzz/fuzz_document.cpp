// Arbitrary bytes as a document file inserted into a document that holds a page: either the
// whole file is taken, with run settings in range, or the document stays as it was. What was
// taken is written and read again to the same bytes, and its pages can be cloned and named.
// Read a block at a time, as from a file, the bytes give the same document or fail alike.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fixed_fonts.h"
#include "model/page.h"
#include "model/vexal_doc.h"
#include "platform/block_reader.h"
#include "platform/byte_stream.h"
#include "platform/file.h"
#include "platform/fw_archive.h"

namespace {

void Load(CVexalDoc& doc, const uint8_t* data, size_t size, int index) {
    platform::MemoryView view(data, size);
    platform::FwArchive ar(view, platform::FwArchive::load);
    doc.SerializeAt(index, ar);
}

// The bytes as a file in memory, opened as a document file is.
std::shared_ptr<platform::File> FileInMemory(const uint8_t* data, size_t size) {
    const int fd = ::memfd_create("document", MFD_CLOEXEC);
    if (fd < 0) std::abort();
    for (size_t done = 0; done < size;) {
        const ssize_t put = ::write(fd, data + done, size - done);
        if (put <= 0) std::abort();
        done += static_cast<size_t>(put);
    }
    auto file = std::make_shared<platform::File>("/proc/self/fd/" + std::to_string(fd),
                                                 platform::File::Mode::Read);
    ::close(fd);
    return file;
}

// The same bytes read a small block at a time, as a file is read (one input in eight with
// the blocks read ahead on their thread, which costs a thread start; one in four from a
// file, the thumbnails left there until written): the same outcome.
bool LoadsInBlocks(CVexalDoc& doc, const uint8_t* data, size_t size) {
    platform::MemoryView view(data, size);
    const std::shared_ptr<platform::File> file = size % 4 == 2 ? FileInMemory(data, size) : nullptr;
    platform::BlockReader blocks(
        file ? static_cast<platform::ByteStream&>(*file) : view, 61,
        size % 8 == 1 ? platform::BlockReader::Ahead::on : platform::BlockReader::Ahead::off);
    if (file) blocks.SetLaterFile(file);
    platform::FwArchive ar(blocks, platform::FwArchive::load);
    try {
        doc.SerializeAt(1, ar);
    } catch (const platform::ArchiveException&) {
        return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CVexalDoc doc, inBlocks;
    for (CVexalDoc* d : {&doc, &inBlocks}) {
        d->GetPages().InsertNewPage(0);
        d->GetRunSettings() = RunSettings{1, 0, 0, 7, 9};
        d->GetChannelSet().m_channels[3] = 1;
    }
    const CPage* kept = doc.GetPage(0);
    const bool readInBlocks = LoadsInBlocks(inBlocks, data, size);
    try {
        Load(doc, data, size, 1);
    } catch (const platform::ArchiveException&) {
        if (readInBlocks) std::abort();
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

    // Whatever was read is a document this program writes and reads back unchanged. Long
    // documents of pages without thumbnails are left out: they only slow the search.
    if (!readInBlocks || inBlocks.GetPageCount() != doc.GetPageCount()) std::abort();
    if (doc.GetPageCount() > 32) return 0;
    const std::vector<uint8_t> saved = doc.ToBytes();
    if (inBlocks.ToBytes() != saved) std::abort();
    CVexalDoc again;
    Load(again, saved.data(), saved.size(), 0);
    if (again.ToBytes() != saved) std::abort();

    for (int i = 0; i < doc.GetPageCount(); ++i) {
        const CPage& page = *doc.GetPage(i);
        if (page.Clone(nullptr)->GetCaptionText() != page.GetCaptionText()) std::abort();
    }
    return 0;
}
