#pragma once
// The downloaded form of a master document: a zip archive whose first entry is the JSON
// text scrambled by a one-byte XOR.
#include <string>

class MasterArchive final {
public:
    /// Largest first entry accepted, uncompressed.
    static constexpr size_t kMaxEntrySize = 64u * 1024u * 1024u;

    /// True when data starts like a zip archive.
    static bool looksLikeArchive(const std::string& data);
    /// Reads the whole first entry of the archive held in data, checking its CRC. False
    /// (with the reason in error) for a broken or empty archive or an entry over the cap.
    static bool readFirstEntry(const std::string& data, std::string& out, std::string* error);
    /// XORs every byte with the build's scramble byte (its own inverse).
    static void descramble(std::string& data);
};
