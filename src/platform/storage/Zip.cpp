/*
 * Turns archive bytes into a list of entries and back through libzip, all in memory. Unpack opens
 * a read-only source over the caller's bytes and checks a name before reading its content; the
 * first problem throws and discards what was unpacked so far. Pack lets libzip write into a source
 * that starts empty, then reads the result out of it.
 */
#include "platform/storage/Zip.h"

#include <sys/stat.h>
#include <zip.h>
#include <memory>
#include <stdexcept>

#include "platform/storage/Files.h"

namespace Kavro::Zip {
namespace {

using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using Source = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;

[[noreturn]] void Fail(const std::string& reason) {
    throw std::runtime_error("Bad zip archive: " + reason);
}

Source SourceOver(std::string_view bytes) {
    // The 0 tells libzip not to free the bytes. It does not copy them either, so they must outlive
    // the source.
    Source source(zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr), zip_source_free);
    if (!source) throw std::bad_alloc();
    return source;
}

Archive Open(const Source& source, int flags) {
    zip_error_t error;
    zip_error_init(&error);
    Archive archive(zip_open_from_source(source.get(), flags, &error), zip_discard);
    const std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    if (!archive) Fail(reason);

    // The archive has taken over a reference, and the caller still holds one.
    zip_source_keep(source.get());
    return archive;
}

// Calls `read(buffer, size)` until it gives no more.
template <class Read>
std::string ReadAll(const std::string& name, std::size_t sizeLimit, Read read) {
    std::string bytes;
    char block[1 << 16];
    while (const zip_int64_t count = read(block, sizeof block)) {
        // The sign is tested first because a negative count would wrap in the unsigned sum below.
        // The limit is tested before appending: at 100000, a first full block of 65536 fits, and a
        // second would make 131072 and throws.
        if (count < 0) Fail("can't read " + name);
        if (bytes.size() + count > sizeLimit) Fail("too large at " + name);
        bytes.append(block, count);
    }
    return bytes;
}

// A link would point its readers anywhere, so an archive that holds one is refused.
bool IsLink(zip_t* archive, zip_int64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, &system, &attributes) != 0)
        return false;
    // For Unix the upper 16 bits are the file mode: 0xA1FF0000 gives 0xA1FF, whose type bits
    // 0xA000 mean a link.
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

}  // namespace

std::vector<Entry> Unpack(std::string_view bytes, std::size_t sizeLimit) {
    if (bytes.empty()) Fail("it is empty");
    const Source source = SourceOver(bytes);
    const Archive archive = Open(source, ZIP_RDONLY);

    std::vector<Entry> entries;
    for (zip_int64_t index = 0; index < zip_get_num_entries(archive.get(), 0); ++index) {
        const char* rawName = zip_get_name(archive.get(), index, 0);
        const std::string name = rawName ? rawName : "";
        if (!Files::IsContained(name)) Fail("unsafe name " + name);
        if (IsLink(archive.get(), index)) Fail("link " + name);
        if (name.ends_with('/')) continue;

        const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive.get(), index, 0),
                                                                      zip_fclose);
        if (!file) Fail("can't open " + name);

        const auto read = [&](char* block, std::size_t size) { return zip_fread(file.get(), block, size); };
        entries.push_back({name, ReadAll(name, sizeLimit, read)});
        // The limit covers the archive as a whole: of 100 bytes, an entry of 60 leaves 40 for the
        // rest. ReadAll has kept the entry within the limit, so this can't wrap below zero.
        sizeLimit -= entries.back().bytes.size();
    }
    return entries;
}

std::string Pack(const std::vector<Entry>& entries) {
    const Source output = SourceOver({});
    Archive archive = Open(output, ZIP_TRUNCATE);

    for (const Entry& entry : entries) {
        Source content = SourceOver(entry.bytes);
        // On success the archive owns the content, hence the release below; on failure it is still
        // ours to free. A name given twice fails here, as no overwrite flag is set.
        if (zip_file_add(archive.get(), entry.name.c_str(), content.get(), ZIP_FL_ENC_UTF_8) < 0)
            Fail(zip_strerror(archive.get()));
        content.release();
    }
    // The contents are read during the close, so the bytes in `entries` must stay in place until
    // then. A close that succeeds frees the archive; one that fails leaves that to the pointer.
    if (zip_close(archive.get()) != 0) Fail(zip_strerror(archive.get()));
    archive.release();

    // The archive is gone by now, and the result is reached through the reference that Open left
    // with `output`.
    if (zip_source_open(output.get()) != 0) Fail("nothing was written");
    const auto read = [&](char* block, std::size_t size) { return zip_source_read(output.get(), block, size); };
    return ReadAll("the new archive", DefaultSizeLimit, read);
}

std::shared_ptr<ResourceSource> AsResourceSource(std::string_view archive) {
    std::vector<std::pair<std::string, std::string>> files;
    for (Entry& entry : Unpack(archive)) files.emplace_back(std::move(entry.name), std::move(entry.bytes));
    return Resources::MemorySource(std::move(files));
}

}  // namespace Kavro::Zip
