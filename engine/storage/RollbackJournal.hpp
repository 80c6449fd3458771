#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// A leftover SQLite rollback journal, read without SQLite, to tell whether it was written
/// for the database beside it. SQLite replays any hot journal it finds next to a database
/// and cannot tell another file's journal from the database's own: a journal copied in from
/// another store, or kept beside an older copy of the same store, would silently replace
/// the database's pages with that other file's.
///
/// A journal always holds the first page of its database as it was when the transaction
/// began (SQLite writes the change counter there in every commit). That page's header is
/// compared with the database's: their page sizes, the store identity kept in the header's
/// user-version field, and the change counter, which a crash leaves either as it was or one
/// higher. Journals that hold no first page, or databases without a readable header, cannot
/// be judged and are left to SQLite.
class RollbackJournal {
public:
    /// Why `journal` was not written for `database` (for the log), or empty when it may
    /// have been, when SQLite would replay none of it, or when either file cannot be read.
    /// Reads both files; changes neither.
    [[nodiscard]] static std::string whyForeign(const std::filesystem::path& database,
                                                const std::filesystem::path& journal);

    /// The fields of a database header that tell one store, and one moment of it, from
    /// another.
    struct Header {
        std::uint32_t pageSize = 0;
        std::uint32_t changeCounter = 0;
        std::uint32_t identity = 0;  // the user-version field; 0 when none was given
    };
    /// The header at the start of `page` (a database's first page), or none when it is not
    /// a database header.
    [[nodiscard]] static std::optional<Header> parseHeader(const unsigned char* page,
                                                           std::size_t size);
};

}  // namespace engine
