#include "MasterArchive.h"

#include <moravi/BuildSettings.h>

#include <zip.h>

#include <memory>

namespace {

struct ArchiveCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct EntryCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

void setError(std::string* error, const std::string& text) {
    if (error)
        *error = text;
}

} // namespace

bool MasterArchive::looksLikeArchive(const std::string& data) {
    return data.size() >= 4 && data[0] == 'P' && data[1] == 'K' &&
           ((data[2] == '\x03' && data[3] == '\x04') || (data[2] == '\x05' && data[3] == '\x06'));
}

bool MasterArchive::readFirstEntry(const std::string& data, std::string& out,
                                   std::string* error) {
    out.clear();
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* src = zip_source_buffer_create(data.data(), data.size(), 0, &zerr);
    if (!src) {
        setError(error, zip_error_strerror(&zerr));
        zip_error_fini(&zerr);
        return false;
    }
    std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open_from_source(src, ZIP_RDONLY, &zerr));
    if (!archive) {
        zip_source_free(src);
        setError(error, std::string("not a zip archive: ") + zip_error_strerror(&zerr));
        zip_error_fini(&zerr);
        return false;
    }
    zip_error_fini(&zerr);
    if (zip_get_num_entries(archive.get(), 0) < 1) {
        setError(error, "the archive has no entry");
        return false;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive.get(), 0, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        setError(error, zip_strerror(archive.get()));
        return false;
    }
    if (st.size > kMaxEntrySize) {
        setError(error, "the first entry is larger than 64 MiB");
        return false;
    }
    std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive.get(), 0, 0));
    if (!entry) {
        setError(error, zip_strerror(archive.get()));
        return false;
    }
    out.resize(static_cast<size_t>(st.size));
    size_t got = 0;
    while (got < out.size()) {
        zip_int64_t n = zip_fread(entry.get(), &out[got], out.size() - got);
        if (n < 0) {
            setError(error, zip_file_strerror(entry.get()));
            out.clear();
            return false;
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    if (got != out.size()) {
        setError(error, "the first entry is shorter than its header says");
        out.clear();
        return false;
    }
    // libzip checks the CRC only when a read reaches the end of the entry.
    char extra = 0;
    if (zip_fread(entry.get(), &extra, 1) != 0) {
        setError(error, std::string("the first entry is damaged: ") +
                            zip_file_strerror(entry.get()));
        out.clear();
        return false;
    }
    return true;
}

void MasterArchive::descramble(std::string& data) {
    const char key = static_cast<char>(moravi::settings::kScrambleByte);
    for (char& c : data)
        c = static_cast<char>(c ^ key);
}
