/*
 * Holds what every format reader shares. parse reads a file and hands its bytes to parseBytes,
 * which a reader overrides; readGuarded lets a reading fail without leaving records behind.
 * Records are listed as raw pointers, kept alive by shared owners or by the blocks newPerson
 * fills, and groups are also indexed by exact name. Deferred memberships wait until the merge
 * calls linkDeferred, and clearRecords drops all of this state together.
 */
#include "formats/parser.h"

#include <new>

#include "formats/import_result.h"
#include "formats/common/list_file.h"
#include "lang/lang.h"
#include "platform/codepage.h"

Parser::Parser(const Lang* lang) : lang_(lang) {}

Parser::~Parser() = default;

int Parser::compose() { return 0; }

bool Parser::write(const std::wstring&) { return true; }

int Parser::parse(const std::wstring& path) {
    std::string bytes;
    if (!readListFile(path, bytes)) {
        clearRecords();
        return ParseCannotOpen;
    }
    struct Reading {
        std::string_view& bytes;
        ~Reading() { bytes = {}; }
    } reading{readFromFile_ = bytes};
    return parseBytes(bytes);
}

LineReader Parser::lineReader(std::string_view bytes) const {
    // The bytes count as its own only when both address and length match the bytes parse(path) is
    // reading; a view into part of them, or any other buffer, does not.
    const bool ownBytes = !readFromFile_.empty() && bytes.data() == readFromFile_.data() && bytes.size() == readFromFile_.size();
    return LineReader(bytes, inputCodePage(), ownBytes);
}

int Parser::parseBytes(std::string_view) { return ParseOk; }

bool Parser::addPerson(std::shared_ptr<PersonInfo> record) {
    if (!record) return true;
    persons_.push_back(record.get());
    personOwners_.push_back(std::move(record));
    return true;
}

PersonInfo& Parser::newPerson(std::int32_t index,
                              const std::array<std::wstring_view, PersonInfo::kFieldCount>& fields) {
    constexpr std::size_t kBlockRecords = 1024;
    // Blocks of 1024 are never reallocated, so each record keeps its address while later ones are
    // added. For example, the 1025th record opens a second block and takes its slot 0.
    if (personBlocks_.empty() || usedInLastBlock_ == kBlockRecords) {
        personBlocks_.push_back(std::make_unique<PersonInfo[]>(kBlockRecords));
        usedInLastBlock_ = 0;
    }
    PersonInfo& person = personBlocks_.back()[usedInLastBlock_];
    person.index = index;
    person.setFields(fields, &texts_);
    ++usedInLastBlock_;
    persons_.push_back(&person);
    return person;
}

bool Parser::addGroup(std::shared_ptr<GroupInfo> record) {
    if (!record) return true;
    // try_emplace leaves an existing entry alone, so the first group of a name stays. A later one
    // is dropped when this shared_ptr ends, and both cases answer true.
    auto [it, inserted] = groupsByName_.try_emplace(record->name(), record.get());
    if (!inserted) return true;
    groups_.push_back(record.get());
    groupOwners_.push_back(std::move(record));
    return true;
}

std::vector<PersonInfo*> Parser::persons() const { return persons_; }

std::vector<GroupInfo*> Parser::groups() const { return groups_; }

std::wstring Parser::cell(const Csv::table_t& table, std::size_t row, std::size_t column) const {
    try {
        return table.at(row, column);
    } catch (...) {
        return {};
    }
}

GroupInfo* Parser::findGroup(const std::wstring& name) const {
    auto it = groupsByName_.find(name);
    return it == groupsByName_.end() ? nullptr : it->second;
}

void Parser::linkDeferred(const std::unordered_set<const PersonInfo*>& persons,
                          const std::unordered_set<const GroupInfo*>& groups) const {
    if (!deferred_) return;
    // Moving the links out empties deferred_ first, so the memberships are made at most once and a
    // second call returns at once.
    const auto links = std::move(deferred_);
    links->link(persons, groups);
}

void Parser::addNotice(std::int32_t index, ImportErrorCode code) {
    notices_.push_back({index, static_cast<std::int32_t>(code)});
}

void Parser::clearRecords() {
    deferred_.reset();
    notices_.clear();
    persons_.clear();
    groups_.clear();
    groupsByName_.clear();
    personOwners_.clear();
    groupOwners_.clear();
    personBlocks_.clear();
    usedInLastBlock_ = 0;
    texts_.clear();
}

void Parser::setLanguage(std::wstring language) {
    language_ = std::move(language);
    languageSet_ = true;
}

std::string Parser::inputCodePage() const {
    if (languageSet_) return platform::codePageForLanguage(language_);
    if (lang_ && lang_->hasCatalogue()) return platform::codePageForLanguage(lang_->language());
    return platform::ansiCodePage();
}

std::wstring Parser::language() const {
    if (languageSet_) return language_;
    if (lang_ && lang_->hasCatalogue()) return lang_->language();
    return {};
}

int Parser::readGuarded(const std::function<int()>& read) {
    try {
        const int result = read();
        // A reader answering 1 without throwing must also leave no records, so they are dropped
        // here as they are for an exception.
        if (result == ParseCannotOpen) clearRecords();
        return result;
    } catch (const std::bad_alloc&) {
        clearRecords();
        outOfMemory_ = true;
        return ParseCannotOpen;
    } catch (...) {
        clearRecords();
        return ParseCannotOpen;
    }
}
