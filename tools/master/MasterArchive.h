#pragma once
// The published form of a master document: a zip archive whose first entry is the
// document with every byte XORed with the scramble byte.
#include <string>

namespace moravi::master {

class MasterArchive final {
public:
    /// Largest entry read back (a master document is far smaller).
    static constexpr size_t kMaxEntrySize = 64u << 20;

    /// XORs every byte with `byte` (its own inverse).
    static std::string scramble(const std::string& data, unsigned char byte);
    /// Writes a zip holding `data` as its only entry `entryName`. The entry's time stamp is
    /// fixed so that the same content always gives the same bytes.
    static bool writeZip(const std::string& path, const std::string& entryName,
                         const std::string& data, std::string& error);
    /// The first entry of a zip held in memory, read whole (size capped, CRC checked).
    static bool readFirstEntry(const std::string& zipBytes, std::string& entry, std::string& error);
    /// True when data starts like a zip archive.
    static bool looksLikeArchive(const std::string& data);
    /// Reads an archive file and returns its descrambled document.
    static bool readDocument(const std::string& path, unsigned char byte, std::string& document,
                             std::string& error);
};

} // namespace moravi::master
