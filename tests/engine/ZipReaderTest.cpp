// The first entry of an in-memory zip: good archives unpack, every kind of damage ends as
// an error with a log line and no crash.
#include <engine/ZipReader.h>

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The CRC-32 that zip uses, worked out bit by bit so that the expected sums do not come from the
// reader under test. It starts with all ones and inverts the result, so empty data gives 0.
uint32_t crc32(const std::string& data) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : data) {
        crc ^= c;
        // When the low bit is set, 0 - 1 wraps to a mask of all ones and the polynomial is mixed
        // in; otherwise the mask is 0 and only the shift remains.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Zip and deflate store numbers low byte first. Bits above the sixteenth are dropped.
void put16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& s, uint32_t v) {
    // The low half goes first, so 0x04034b50 comes out as the bytes 50 4b 03 04.
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

// One entry as it goes into the archive: the bytes stored and what the headers claim.
struct Entry {
    std::string name;
    std::string stored;
    uint16_t method; // 0 stored, 8 deflate
    uint32_t crc;
    uint32_t size; // uncompressed size written in the headers
};

Entry storedEntry(const std::string& name, const std::string& content) {
    return {name, content, 0, crc32(content), static_cast<uint32_t>(content.size())};
}

// A deflate stream made of uncompressed blocks: what a compressor writes for random data.
std::string deflateStoredBlocks(const std::string& content) {
    std::string out;
    size_t pos = 0;
    // The body runs once even for empty content, because a deflate stream needs a final block to
    // be complete.
    do {
        // A block's length field has 16 bits. The 200000-byte case therefore becomes three blocks
        // of 65535 bytes and a last one of 3395.
        size_t len = std::min<size_t>(65535, content.size() - pos);
        bool last = pos + len == content.size();
        // Bit 0 marks the final block and the two bits above it give the type, 0 for uncompressed.
        // The length starts at the next byte boundary, so the header fills a whole byte.
        out += static_cast<char>(last ? 1 : 0);
        put16(out, static_cast<uint32_t>(len));
        // The format repeats the length with its bits inverted, as a check for the decoder.
        put16(out, static_cast<uint32_t>(~len & 0xFFFF));
        out.append(content, pos, len);
        pos += len;
    } while (pos < content.size());
    return out;
}

// The CRC and size describe the unpacked content, while the stored bytes are longer by five for
// each block.
Entry deflatedEntry(const std::string& name, const std::string& content) {
    return {name, deflateStoredBlocks(content), 8, crc32(content),
            static_cast<uint32_t>(content.size())};
}

// Writes each local header with its data to out and collects the matching directory record in
// central, which follows after the last entry. Both headers repeat the entry's claims, so a
// falsified CRC or size is the same in both places and cannot be noticed by comparing them.
std::string buildZip(const std::vector<Entry>& entries) {
    std::string out;
    std::string central;
    for (const Entry& e : entries) {
        // Taken before the local header is appended, since the directory must point at that
        // header's first byte.
        uint32_t offset = static_cast<uint32_t>(out.size());
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0);
        put16(out, e.method);
        put16(out, 0);
        put16(out, 0x21);
        put32(out, e.crc);
        // The packed size comes from the real bytes; only the CRC, the method and the unpacked
        // size can be made to lie through Entry.
        put32(out, static_cast<uint32_t>(e.stored.size()));
        put32(out, e.size);
        put16(out, static_cast<uint32_t>(e.name.size()));
        put16(out, 0);
        out += e.name;
        out += e.stored;

        put32(central, 0x02014b50);
        put16(central, 20);
        put16(central, 20);
        put16(central, 0);
        put16(central, e.method);
        put16(central, 0);
        put16(central, 0x21);
        put32(central, e.crc);
        put32(central, static_cast<uint32_t>(e.stored.size()));
        put32(central, e.size);
        put16(central, static_cast<uint32_t>(e.name.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, 0);
        put32(central, offset);
        central += e.name;
    }
    // Must be read before central is appended, as the end record gives the place where the
    // directory starts.
    uint32_t centralOffset = static_cast<uint32_t>(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    // The entry count appears twice, for this disk and for the whole archive.
    put16(out, static_cast<uint32_t>(entries.size()));
    put16(out, static_cast<uint32_t>(entries.size()));
    put32(out, static_cast<uint32_t>(central.size()));
    put32(out, centralOffset);
    // The archive comment has length zero, so these two bytes end the file, and cutting off even
    // one leaves the end record incomplete.
    put16(out, 0);
    return out;
}

const std::string kDocument = "{\"base\":[{\"targetVer\":\"0\"}]}";

TEST(ZipReader, UnpacksTheFirstEntryStoredOrDeflated) {
    std::string big(200000, '\0');
    // The factor is odd, so the pattern runs through all 256 byte values before it repeats.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>((i * 7919) & 0xFF);
    struct Case {
        const char* label;
        std::vector<Entry> entries;
        std::string expected;
    } cases[] = {
        {"stored", {storedEntry("master.json", kDocument)}, kDocument},
        {"deflated", {deflatedEntry("master.json", kDocument)}, kDocument},
        {"several deflate blocks", {deflatedEntry("big.bin", big)}, big},
        {"first of two", {storedEntry("a", "first"), storedEntry("b", "second")}, "first"},
        {"empty first entry", {storedEntry("empty", "")}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The old text must be replaced even when the entry is empty, which an initially empty
        // string could not show.
        std::string out = "stale";
        std::string error;
        EXPECT_TRUE(engine::ZipReader::readFirstEntry(buildZip(c.entries), out, &error)) << error;
        EXPECT_EQ(out, c.expected);
    }
}

TEST(ZipReader, BadArchivesEndAsAnErrorWithALogLine) {
    const std::string good = buildZip({storedEntry("master.json", kDocument)});

    Entry wrongCrc = storedEntry("master.json", kDocument);
    wrongCrc.crc ^= 0x1234;
    Entry wrongCrcDeflated = deflatedEntry("master.json", kDocument);
    wrongCrcDeflated.crc ^= 1;
    Entry tooLarge = deflatedEntry("bomb.bin", "small");
    // Only the claim is too large; the stream still unpacks to the five bytes of "small".
    tooLarge.size = static_cast<uint32_t>(engine::ZipReader::kMaxEntrySize + 1);
    // The stream holds more than the headers admit to.
    Entry longerThanHeader = deflatedEntry("master.json", kDocument + kDocument);
    // Size and CRC both fit the first half of the stream. A reader that stopped at the declared
    // size would find a correct CRC, so the extra output itself must be noticed.
    longerThanHeader.size = static_cast<uint32_t>(kDocument.size());
    longerThanHeader.crc = crc32(kDocument);
    // The stream ends before the size the headers promise.
    Entry shorterThanHeader = deflatedEntry("master.json", kDocument);
    // The CRC still fits the whole document, leaving the length as the only mismatch.
    shorterThanHeader.size = static_cast<uint32_t>(kDocument.size() * 2);
    Entry brokenStream = deflatedEntry("master.json", kDocument);
    // The value sets the final bit and both type bits, and type 3 is not defined in deflate.
    brokenStream.stored[0] = static_cast<char>(0x07); // reserved block type

    // The cut at 30 bytes keeps exactly the fixed part of the local header, without the name, data
    // or directory.
    struct Case {
        const char* label;
        std::string archive;
    } cases[] = {
        {"empty buffer", std::string()},
        {"no entries", buildZip({})},
        {"not a zip", "<html>404 Not Found</html>"},
        {"truncated to half", good.substr(0, good.size() / 2)},
        {"truncated by one byte", good.substr(0, good.size() - 1)},
        {"only the local header", good.substr(0, 30)},
        {"wrong CRC, stored", buildZip({wrongCrc})},
        {"wrong CRC, deflated", buildZip({wrongCrcDeflated})},
        {"first entry beyond 64 MiB", buildZip({tooLarge})},
        {"stream longer than the header", buildZip({longerThanHeader})},
        {"stream shorter than the header", buildZip({shorterThanHeader})},
        {"broken deflate stream", buildZip({brokenStream})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh capture for each case keeps an earlier case's log line from satisfying the
        // check.
        testing_support::LogCapture log;
        std::string out = "stale";
        std::string error;
        EXPECT_FALSE(engine::ZipReader::readFirstEntry(c.archive, out, &error, "master.zip"));
        // A failed read must clear the caller's string, so old content cannot pass for a result.
        EXPECT_TRUE(out.empty());
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(log.contains("master.zip")) << "no log line naming the archive";
    }
}

TEST(ZipReader, SizeLimitIsCheckedBeforeUnpacking) {
    Entry tooLarge = deflatedEntry("bomb.bin", "small");
    tooLarge.size = static_cast<uint32_t>(engine::ZipReader::kMaxEntrySize + 1);
    testing_support::LogCapture log;
    std::string out;
    std::string error;
    EXPECT_FALSE(engine::ZipReader::readFirstEntry(buildZip({tooLarge}), out, &error));
    // Unpacking first would end in a length mismatch, five bytes against the huge claim. The word
    // "limit" shows that the declared size was what stopped it.
    EXPECT_NE(error.find("limit"), std::string::npos) << error;
}

} // namespace
