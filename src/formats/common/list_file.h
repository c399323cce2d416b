#pragma once
// The bytes of a file to import, read whole.
#include <string>

// False when path is not a regular file that can be opened and read.
bool readListFile(const std::wstring& path, std::string& bytes);
