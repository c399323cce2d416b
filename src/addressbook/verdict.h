#pragma once
// The result of every check and setter of the model: a plain int so that it can be stored, compared
// and printed as the number callers and the command-line tool report.
#include <cstdint>

namespace addressbook {

using Verdict = std::int32_t;

namespace verdict {
inline constexpr Verdict Ok = 0;                 // accepted
inline constexpr Verdict Invalid = 1;            // breaks its rule: length, characters, grammar, code list
inline constexpr Verdict Required = 2;           // empty, but the key needs a value
inline constexpr Verdict NotAllowed = 3;         // not allowed in the table's present state; unknown rule number
inline constexpr Verdict Duplicate = 4;          // another table of the same rule holds this unique value
inline constexpr Verdict DependencyMissing = 5;  // the key this one depends on is empty
inline constexpr Verdict UnknownKey = 6;         // the key is not defined for this kind of entry
}  // namespace verdict

}  // namespace addressbook
