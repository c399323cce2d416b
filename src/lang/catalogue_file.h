#pragma once
// Reading one catalogue file whole. The fax driver and other copies may rewrite the files, so the
// read happens under the file's system-wide lock.
#include <cstddef>
#include <stdexcept>
#include <string>

namespace lang {

// A catalogue file that is missing or cannot be read whole.
class inspect_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Catalogue files are a few kilobytes; anything far larger is not one and is not read into memory.
inline constexpr std::size_t kMaxCatalogueFileBytes = 16u * 1024u * 1024u;

// The bytes of the file at path, read under the lock "Global\" + path. Throws inspect_error when
// the file does not exist, cannot be opened, is larger than kMaxCatalogueFileBytes or reads short.
// When the lock cannot be had the file is not touched and reads as empty.
std::string readCatalogueFile(const std::wstring& path);

}  // namespace lang
