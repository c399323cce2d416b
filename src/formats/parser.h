#pragma once
// The interface every foreign format implements: a file becomes neutral records (PersonInfo,
// GroupInfo) linked by membership; the legacy format also turns records back into a file.
// README.md beside this file names each format and its folder, and lists what adding one takes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "formats/common/csv_table.h"
#include "formats/common/group_info.h"
#include "formats/common/line_reader.h"
#include "formats/common/person_info.h"
#include "formats/common/text_arena.h"
#include "formats/import_result.h"

class Lang;

// Memberships a reader leaves to be made once the merge knows which records it imports.
class DeferredLinks {
public:
    virtual ~DeferredLinks() = default;
    // Makes the memberships between the given records only.
    virtual void link(const std::unordered_set<const PersonInfo*>& persons,
                      const std::unordered_set<const GroupInfo*>& groups) = 0;
};

class Parser {
public:
    // lang may be null; it is not owned and must outlive the parser.
    explicit Parser(const Lang* lang = nullptr);
    virtual ~Parser();
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    // Builds the export text from the held records: 0 done, 1 done with commas removed, 2 failed.
    virtual int compose();
    // Writes the composed text to path.
    virtual bool write(const std::wstring& path);
    // Reads a file into records; a ParseResult code: 1 when the file cannot be read, otherwise
    // what parseBytes answers for its bytes.
    virtual int parse(const std::wstring& path);
    // Reads the bytes of a whole file, held in memory, into records; a ParseResult code.
    virtual int parseBytes(std::string_view bytes);
    virtual bool addPerson(std::shared_ptr<PersonInfo> record);
    // Adds a destination record with these fields, kept in the parser's own storage: the way the
    // readers of long lists make their records, without an allocation each.
    PersonInfo& newPerson(std::int32_t index, const std::array<std::wstring_view, PersonInfo::kFieldCount>& fields);
    // A group whose name is already held (exact match) is discarded.
    virtual bool addGroup(std::shared_ptr<GroupInfo> record);
    virtual std::vector<PersonInfo*> persons() const;
    virtual std::vector<GroupInfo*> groups() const;
    // The table's cell; the empty text when the position is out of range or reading fails.
    virtual std::wstring cell(const Csv::table_t& table, std::size_t row, std::size_t column) const;

    // What the reading changed or left out of the source record index (a fax extension, a line
    // too long to read): reported by the merge with the errors of that record's entries.
    void addNotice(std::int32_t index, ImportErrorCode code);
    const ImportErrors& notices() const { return notices_; }

    // Whether the last reading failed for want of memory (its result is 1 all the same), so that
    // the import can say so rather than that the file cannot be opened.
    bool ranOutOfMemory() const { return outOfMemory_; }
    void setRanOutOfMemory(bool outOfMemory) { outOfMemory_ = outOfMemory; }

    // Whether the reading left any destination or group record.
    bool holdsRecords() const { return !persons_.empty() || !groups_.empty(); }
    // The held group with exactly this name, or null.
    GroupInfo* findGroup(const std::wstring& name) const;
    // Drops every record (what a failed parse does).
    void clearRecords();

    // Keeps memberships to be made by linkDeferred.
    void deferLinks(std::unique_ptr<DeferredLinks> links) { deferred_ = std::move(links); }
    // Makes the deferred memberships between the records the merge imports. The records are only
    // completed: every link made is one the reading described.
    void linkDeferred(const std::unordered_set<const PersonInfo*>& persons,
                      const std::unordered_set<const GroupInfo*>& groups) const;

    // Language whose code page decodes the files read: the one set here, else the catalogue's,
    // else none (the ANSI code page is used then).
    void setLanguage(std::wstring language);
    std::string inputCodePage() const;
    // The language set here, else the catalogue's; empty when there is neither.
    std::wstring language() const;
    const Lang* lang() const { return lang_; }

protected:
    // A reader of the lines of bytes in the code page of the reading. Over the bytes parse(path)
    // read, it gives their memory back as it passes them.
    LineReader lineReader(std::string_view bytes) const;

    // Runs one reading of a file. A result of 1, or any exception (such as a line without any row:
    // an empty line or an unterminated quote), leaves no records and answers 1; running out of
    // memory is remembered (ranOutOfMemory).
    int readGuarded(const std::function<int()>& read);

    const std::vector<PersonInfo*>& personList() const { return persons_; }
    const std::vector<GroupInfo*>& groupList() const { return groups_; }

private:
    const Lang* lang_;
    std::wstring language_;
    bool languageSet_ = false;
    std::vector<PersonInfo*> persons_;
    std::vector<GroupInfo*> groups_;
    std::vector<std::shared_ptr<PersonInfo>> personOwners_;
    // Records made by newPerson, in blocks whose addresses stay put, and their texts.
    std::vector<std::unique_ptr<PersonInfo[]>> personBlocks_;
    std::size_t usedInLastBlock_ = 0;
    TextArena texts_;
    std::vector<std::shared_ptr<GroupInfo>> groupOwners_;
    std::unordered_map<std::wstring, GroupInfo*> groupsByName_;
    mutable std::unique_ptr<DeferredLinks> deferred_;
    ImportErrors notices_;
    bool outOfMemory_ = false;
    std::string_view readFromFile_;  // the bytes parse(path) is reading
};
