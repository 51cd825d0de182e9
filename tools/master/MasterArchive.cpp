/*
 * Packs documents into zip archives and gets them out again. readDocument() chains the reading
 * side: file, first entry, then scramble() to restore the text. writeZip() stores its data exactly
 * as given, so a caller who wants a scrambled entry calls scramble() first. Failures come back as
 * false with a message in error.
 */
#include "MasterArchive.h"

#include <engine/FileUtils.h>
#include <engine/ZipReader.h>

#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

namespace moravi::master {
namespace {

// zip_discard lets go of the handle without writing, so an early return from writeZip() does not
// save a half-built archive.
struct ZipCloser {
    void operator()(zip_t* z) const {
        if (z)
            zip_discard(z);
    }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// 2016-04-01 00:00:00 UTC: any fixed stamp keeps the archives reproducible.
constexpr time_t kEntryTime = 1459468800;

} // namespace

std::string MasterArchive::scramble(const std::string& data, unsigned char byte) {
    std::string out = data;
    for (auto& c : out)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ byte);
    return out;
}

bool MasterArchive::writeZip(const std::string& path, const std::string& entryName,
                             const std::string& data, std::string& error) {
    int code = 0;
    ZipPtr z(zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!z) {
        // There is no handle to ask when opening fails, so the text is made from the bare code;
        // zip_error_fini frees what that text may have allocated, which is why error is filled
        // before it.
        zip_error_t ze;
        zip_error_init_with_code(&ze, code);
        error = std::string("cannot create ") + path + ": " + zip_error_strerror(&ze);
        zip_error_fini(&ze);
        return false;
    }
    // libzip reads the buffer at zip_close, so it must outlive the handle: copy it into a
    // buffer the source frees itself.
    void* copy = std::malloc(data.empty() ? 1 : data.size());
    // Empty data still asks for one byte, since malloc(0) may return null and would pass for a
    // lack of memory.
    if (!copy) {
        error = "out of memory";
        return false;
    }
    std::memcpy(copy, data.data(), data.size());
    // The last argument hands the buffer to the source, which frees it later. If no source was
    // made, the buffer is still ours and is freed below.
    zip_source_t* src = zip_source_buffer(z.get(), copy, data.size(), 1);
    if (!src) {
        std::free(copy);
        error = std::string("zip source: ") + zip_strerror(z.get());
        return false;
    }
    zip_int64_t index =
        zip_file_add(z.get(), entryName.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    // zip_file_add takes over the source only when it succeeds; after a failure it is freed here,
    // and the buffer with it.
    if (index < 0) {
        zip_source_free(src);
        error = std::string("zip add: ") + zip_strerror(z.get());
        return false;
    }
    zip_file_set_mtime(z.get(), static_cast<zip_uint64_t>(index), kEntryTime, 0);
    zip_set_file_compression(z.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
    // zip_close frees the handle on success but leaves it open on failure. The pointer is released
    // first so that ZipCloser cannot free it twice, and the failing branch reads the message
    // before discarding.
    zip_t* raw = z.release();
    if (zip_close(raw) != 0) {
        error = std::string("cannot write ") + path + ": " + zip_strerror(raw);
        zip_discard(raw);
        return false;
    }
    return true;
}

bool MasterArchive::readFirstEntry(const std::string& zipBytes, std::string& entry,
                                   std::string& error) {
    return engine::ZipReader::readFirstEntry(zipBytes, entry, &error, "master archive");
}

bool MasterArchive::looksLikeArchive(const std::string& data) {
    // Accepts the start of a first entry and also the end record that an archive without entries
    // begins with. The size test keeps shorter data from being read past its end.
    return data.size() >= 4 && data[0] == 'P' && data[1] == 'K' &&
           ((data[2] == '\x03' && data[3] == '\x04') || (data[2] == '\x05' && data[3] == '\x06'));
}

bool MasterArchive::readDocument(const std::string& path, unsigned char byte, std::string& document,
                                 std::string& error) {
    std::string archive;
    if (!engine::FileUtils::readFile(path, archive)) {
        error = "cannot read " + path;
        return false;
    }
    std::string entry;
    // error has been filled by the callee, and document stays untouched until every step has
    // succeeded.
    if (!readFirstEntry(archive, entry, error))
        return false;
    document = scramble(entry, byte);
    return true;
}

} // namespace moravi::master
