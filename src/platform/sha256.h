#pragma once
#include <string>

namespace platform {

// Lower-case hexadecimal SHA-256 of bytes.
std::string sha256Hex(const std::string& bytes);

}  // namespace platform
