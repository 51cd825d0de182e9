#pragma once
// The first entry of a zip archive held in memory.
//
// Every way an archive can be bad ends as false plus a log line naming `what`: not a zip,
// truncated, no entries, an entry that cannot be opened (encrypted, unknown method), a
// damaged stream, a CRC that does not match, or a first entry that would unpack beyond
// kMaxEntrySize (checked before anything is allocated, and again while reading).
#include <cstddef>
#include <string>

namespace engine {

class ZipReader final {
public:
    /// Largest first entry that is unpacked (64 MiB).
    static constexpr size_t kMaxEntrySize = size_t(64) << 20;

    /// Unpacks the first entry of `archive` into `out`. On failure `out` is empty and
    /// `error` (when given) holds the reason.
    static bool readFirstEntry(const std::string& archive, std::string& out,
                               std::string* error = nullptr, const char* what = "zip");
    static bool readFirstEntry(const void* data, size_t size, std::string& out,
                               std::string* error = nullptr, const char* what = "zip");
};

} // namespace engine
