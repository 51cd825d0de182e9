/*
 * Unpacks the first entry of a zip archive held in memory into a string, using libzip. The bytes
 * are wrapped as a source, the source is opened as an archive, and the entry's declared size is
 * checked before memory is set aside and the data read. Each failure goes through `fail`, which
 * empties the output, reports the reason and returns false. The libzip handles sit in owning
 * pointers, so every early return frees them, the entry before its archive.
 */
#include "engine/ZipReader.h"

#include "engine/Log.h"

#include <zip.h>

#include <memory>

namespace engine {
namespace {

struct SourceCloser {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};
struct ArchiveCloser {
    // Closes the archive without writing anything back.
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using SourcePtr = std::unique_ptr<zip_source_t, SourceCloser>;
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;
using FilePtr = std::unique_ptr<zip_file_t, FileCloser>;

// Owns a zip_error_t for the time of one call.
class ErrorText final {
public:
    ErrorText() { zip_error_init(&_error); }
    explicit ErrorText(int code) { zip_error_init_with_code(&_error, code); }
    ~ErrorText() { zip_error_fini(&_error); }
    // Not copyable: two copies would both finalise the same error state.
    ErrorText(const ErrorText&) = delete;
    ErrorText& operator=(const ErrorText&) = delete;
    zip_error_t* get() { return &_error; }
    // Returns a copy, since libzip's text belongs to `_error` and goes with it.
    std::string text() { return zip_error_strerror(&_error); }

private:
    zip_error_t _error;
};

// Returns false so that callers can report and leave in one statement. `error` may be null; the
// log gets the reason either way.
bool fail(std::string& out, std::string* error, const char* what, const std::string& reason) {
    out.clear();
    if (error)
        *error = reason;
    logError("%s: cannot unpack: %s", what, reason.c_str());
    return false;
}

} // namespace

bool ZipReader::readFirstEntry(const std::string& archive, std::string& out, std::string* error,
                               const char* what) {
    return readFirstEntry(archive.data(), archive.size(), out, error, what);
}

bool ZipReader::readFirstEntry(const void* data, size_t size, std::string& out, std::string* error,
                               const char* what) {
    // `data` must not point into `out`, which is emptied before the archive is read.
    out.clear();
    if (!data || size == 0)
        return fail(out, error, what, "the archive is empty");

    ErrorText sourceError;
    // The 0 tells libzip not to free the buffer. It reads the caller's bytes in place, so they
    // must stay unchanged until this returns.
    SourcePtr source(zip_source_buffer_create(data, size, 0, sourceError.get()));
    if (!source)
        return fail(out, error, what, sourceError.text());

    ArchivePtr zip;
    {
        ErrorText openError;
        // Opening takes over the source only on success; on failure `source` still owns it and
        // frees it.
        zip.reset(zip_open_from_source(source.get(), ZIP_RDONLY, openError.get()));
        if (!zip)
            return fail(out, error, what, "not a readable zip archive: " + openError.text());
    }
    // The archive owns the source from here on.
    source.release();

    zip_int64_t entries = zip_get_num_entries(zip.get(), 0);
    if (entries <= 0)
        return fail(out, error, what, "the archive has no entries");

    zip_stat_t st;
    zip_stat_init(&st);
    // The flag shows that libzip filled in the size; without it `st.size` means nothing.
    if (zip_stat_index(zip.get(), 0, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return fail(out, error, what,
                    std::string("cannot read the first entry's header: ") +
                        zip_strerror(zip.get()));
    // Tested before the buffer below is allocated, since that size comes from the archive.
    if (st.size > kMaxEntrySize)
        return fail(out, error, what,
                    stringFormat("the first entry would unpack to %llu bytes (limit %zu)",
                                 static_cast<unsigned long long>(st.size), kMaxEntrySize));

    FilePtr file(zip_fopen_index(zip.get(), 0, 0));
    if (!file)
        return fail(out, error, what,
                    std::string("cannot open the first entry: ") + zip_strerror(zip.get()));

    std::string buffer(static_cast<size_t>(st.size), '\0');
    size_t got = 0;
    // One zip_fread may deliver less than asked for, so reading goes on from `got`. An entry of
    // size 0 skips the loop.
    while (got < buffer.size()) {
        zip_int64_t n = zip_fread(file.get(), &buffer[got], buffer.size() - got);
        if (n < 0)
            return fail(out, error, what,
                        std::string("damaged entry: ") + zip_file_strerror(file.get()));
        // The data ended early; the size comparison below reports it.
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    if (got != buffer.size())
        return fail(
            out, error, what,
            stringFormat("the first entry ends after %zu of %zu bytes", got, buffer.size()));
    // libzip checks the CRC only when a read reaches the end of the entry.
    char extra[1];
    // Zero is the good result here: the entry ended where its header said and the checksum
    // matched.
    zip_int64_t n = zip_fread(file.get(), extra, sizeof extra);
    if (n < 0)
        return fail(out, error, what,
                    std::string("damaged entry: ") + zip_file_strerror(file.get()));
    if (n > 0)
        return fail(out, error, what, "the first entry is longer than its header says");
    // `out` receives the data only after every check has passed, and without a copy.
    out.swap(buffer);
    return true;
}

} // namespace engine
