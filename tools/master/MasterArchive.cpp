#include "MasterArchive.h"

#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

namespace moravi::master {
namespace {

struct ZipCloser {
    void operator()(zip_t* z) const {
        if (z)
            zip_discard(z);
    }
};
struct ZipFileCloser {
    void operator()(zip_file_t* f) const {
        if (f)
            zip_fclose(f);
    }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;
using ZipFilePtr = std::unique_ptr<zip_file_t, ZipFileCloser>;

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
        zip_error_t ze;
        zip_error_init_with_code(&ze, code);
        error = std::string("cannot create ") + path + ": " + zip_error_strerror(&ze);
        zip_error_fini(&ze);
        return false;
    }
    // libzip reads the buffer at zip_close, so it must outlive the handle: copy it into a
    // buffer the source frees itself.
    void* copy = std::malloc(data.empty() ? 1 : data.size());
    if (!copy) {
        error = "out of memory";
        return false;
    }
    std::memcpy(copy, data.data(), data.size());
    zip_source_t* src = zip_source_buffer(z.get(), copy, data.size(), 1);
    if (!src) {
        std::free(copy);
        error = std::string("zip source: ") + zip_strerror(z.get());
        return false;
    }
    zip_int64_t index =
        zip_file_add(z.get(), entryName.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(src);
        error = std::string("zip add: ") + zip_strerror(z.get());
        return false;
    }
    zip_file_set_mtime(z.get(), static_cast<zip_uint64_t>(index), kEntryTime, 0);
    zip_set_file_compression(z.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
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
    entry.clear();
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* src = zip_source_buffer_create(zipBytes.data(), zipBytes.size(), 0, &ze);
    if (!src) {
        error = std::string("zip: ") + zip_error_strerror(&ze);
        zip_error_fini(&ze);
        return false;
    }
    ZipPtr z(zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &ze));
    if (!z) {
        zip_source_free(src);
        error = std::string("not a readable zip archive: ") + zip_error_strerror(&ze);
        zip_error_fini(&ze);
        return false;
    }
    zip_error_fini(&ze);
    if (zip_get_num_entries(z.get(), 0) < 1) {
        error = "the archive has no entry";
        return false;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z.get(), 0, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        error = "the first entry cannot be examined";
        return false;
    }
    if (st.size > kMaxEntrySize) {
        error = "the first entry is too large (" + std::to_string(st.size) + " bytes)";
        return false;
    }
    ZipFilePtr f(zip_fopen_index(z.get(), 0, 0));
    if (!f) {
        error = std::string("the first entry cannot be opened: ") + zip_strerror(z.get());
        return false;
    }
    entry.resize(static_cast<size_t>(st.size));
    size_t got = 0;
    while (got < entry.size()) {
        zip_int64_t n = zip_fread(f.get(), &entry[got], entry.size() - got);
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    // The CRC is only checked once the reader goes past the end.
    char extra;
    zip_int64_t tail = zip_fread(f.get(), &extra, 1);
    if (got != entry.size() || tail != 0) {
        error = "the first entry is damaged (short read or CRC mismatch)";
        entry.clear();
        return false;
    }
    return true;
}

bool MasterArchive::readDocument(const std::string& path, unsigned char byte, std::string& document,
                                 std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string entry;
    if (!readFirstEntry(ss.str(), entry, error))
        return false;
    document = scramble(entry, byte);
    return true;
}

} // namespace moravi::master
