#include "engine/storage/RollbackJournal.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

namespace engine {

namespace {

// The layout is SQLite's file format for rollback journals: a header per segment, at a
// sector boundary, then page records of (page number, page, checksum).
constexpr std::array<unsigned char, 8> kJournalMagic = {0xd9, 0xd5, 0x05, 0xf9,
                                                        0x20, 0xa1, 0x63, 0xd7};
constexpr char kDatabaseMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
constexpr std::size_t kDatabaseHeaderSize = 100;
constexpr std::size_t kJournalHeaderFields = 28;
constexpr std::uint32_t kCountFromFileSize = 0xffffffff;  // a segment written without sync
constexpr std::uint64_t kPendingByte = 0x40000000;        // its page is never journaled

std::uint32_t be32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

bool isPowerOfTwoIn(std::uint32_t v, std::uint32_t lo, std::uint32_t hi) {
    return v >= lo && v <= hi && (v & (v - 1)) == 0;
}

class File {
public:
    explicit File(const std::filesystem::path& p) : m_in(p, std::ios::binary) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(p, ec);
        m_size = ec ? 0 : size;
    }
    [[nodiscard]] bool ok() const { return static_cast<bool>(m_in); }
    [[nodiscard]] std::uint64_t size() const { return m_size; }
    bool read(std::uint64_t at, unsigned char* out, std::size_t n) {
        if (at > m_size || n > m_size - at) return false;
        m_in.clear();
        m_in.seekg(static_cast<std::streamoff>(at));
        m_in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
        return m_in.gcount() == static_cast<std::streamsize>(n);
    }

private:
    std::ifstream m_in;
    std::uint64_t m_size = 0;
};

std::string headerMismatch(const RollbackJournal::Header& copy,
                           const RollbackJournal::Header& now) {
    // A crash leaves the first page either as the journal saved it or rewritten by the
    // commit, which adds one to the change counter and may give the store its identity.
    const bool unwritten = now.changeCounter == copy.changeCounter;
    const bool rewritten = now.changeCounter == copy.changeCounter + 1;
    if (copy.identity != now.identity && (copy.identity != 0 || !rewritten)) {
        return "it belongs to store " + std::to_string(copy.identity) + ", this is store " +
               std::to_string(now.identity);
    }
    if (!unwritten && !rewritten) {
        return "it was written at change " + std::to_string(copy.changeCounter) +
               " and the store is at change " + std::to_string(now.changeCounter);
    }
    return {};
}

}  // namespace

std::optional<RollbackJournal::Header> RollbackJournal::parseHeader(const unsigned char* page,
                                                                    std::size_t size) {
    if (size < kDatabaseHeaderSize || std::memcmp(page, kDatabaseMagic, 16) != 0) {
        return std::nullopt;
    }
    Header h;
    const std::uint32_t encoded = (std::uint32_t{page[16]} << 8) | page[17];
    h.pageSize = encoded == 1 ? 65536 : encoded;
    if (!isPowerOfTwoIn(h.pageSize, 512, 65536)) return std::nullopt;
    h.changeCounter = be32(page + 24);
    h.identity = be32(page + 60);
    return h;
}

std::string RollbackJournal::whyForeign(const std::filesystem::path& database,
                                        const std::filesystem::path& journal) {
    File db(database);
    std::array<unsigned char, kDatabaseHeaderSize> dbBytes{};
    if (!db.ok() || !db.read(0, dbBytes.data(), dbBytes.size())) return {};
    const std::optional<Header> now = parseHeader(dbBytes.data(), dbBytes.size());
    if (!now) return {};  // nothing to compare with; SQLite's recovery may be all it has

    File j(journal);
    if (!j.ok()) return {};
    std::array<unsigned char, kJournalHeaderFields> hdr{};
    if (!j.read(0, hdr.data(), hdr.size()) ||
        std::memcmp(hdr.data(), kJournalMagic.data(), kJournalMagic.size()) != 0) {
        return {};  // SQLite replays nothing from it
    }
    const std::uint32_t sectorSize = be32(&hdr[20]);
    std::uint32_t pageSize = be32(&hdr[24]);
    if (pageSize == 0) pageSize = now->pageSize;  // SQLite reads 0 as the database's own
    if (!isPowerOfTwoIn(pageSize, 512, 65536) || !isPowerOfTwoIn(sectorSize, 32, 65536)) {
        return "its header is damaged";
    }
    if (pageSize != now->pageSize) {
        return "it holds pages of " + std::to_string(pageSize) + " bytes, the store's have " +
               std::to_string(now->pageSize);
    }
    const std::uint32_t originalPages = be32(&hdr[16]);
    const std::uint64_t recordSize = std::uint64_t{pageSize} + 8;
    const std::uint64_t pendingBytePage = kPendingByte / pageSize + 1;

    std::vector<unsigned char> record(recordSize);
    std::uint64_t at = 0;
    for (;;) {
        // Each segment's header sits on the next sector boundary.
        at = (at + sectorSize - 1) / sectorSize * sectorSize;
        if (!j.read(at, hdr.data(), hdr.size()) ||
            std::memcmp(hdr.data(), kJournalMagic.data(), kJournalMagic.size()) != 0) {
            break;
        }
        std::uint64_t records = be32(&hdr[8]);
        const std::uint32_t checksumSeed = be32(&hdr[12]);
        at += sectorSize;
        if (records == kCountFromFileSize) {
            records = j.size() > at ? (j.size() - at) / recordSize : 0;
        }
        for (std::uint64_t r = 0; r < records; ++r, at += recordSize) {
            // SQLite's replay ends at a short record or a page number it never journals.
            unsigned char number[4];
            if (recordSize > j.size() - std::min(at, j.size()) || !j.read(at, number, 4)) {
                return {};
            }
            const std::uint32_t page = be32(number);
            if (page == 0 || page == pendingBytePage) return {};
            // Only the first page is compared; SQLite skips pages the file did not have.
            if (page != 1 || page > originalPages) continue;
            if (!j.read(at, record.data(), record.size())) return {};
            std::uint32_t checksum = checksumSeed;
            for (std::int64_t i = std::int64_t{pageSize} - 200; i > 0; i -= 200) {
                checksum += record[4 + static_cast<std::size_t>(i)];
            }
            // A torn copy says nothing. SQLite stops replaying at a torn record, but an
            // intact first page further on still tells whose journal this is.
            if (checksum != be32(record.data() + 4 + pageSize)) continue;
            const std::optional<Header> copy = parseHeader(record.data() + 4, pageSize);
            if (!copy) return "its copy of the first page is no database header";
            if (std::string why = headerMismatch(*copy, *now); !why.empty()) return why;
        }
    }
    return {};
}

}  // namespace engine
