#pragma once
// The stored code lists. These exact texts are written to book files and read by the fax driver.
#include <array>
#include <string_view>

namespace addressbook::codes {

inline constexpr std::array<std::wstring_view, 4> kHonorifics = {L"", L"\u69D8", L"\u6BBF", L"\u5FA1\u4E2D"};
inline constexpr std::array<std::wstring_view, 7> kDomesticLineTypes = {L"g3", L"g3_2", L"g3_3", L"g4",
                                                                        L"g3out", L"g3in", L"ig3"};
inline constexpr std::array<std::wstring_view, 5> kInternationalLineTypes = {L"g3", L"g3_2", L"g3_3", L"g3out",
                                                                             L"g3in"};
inline constexpr std::array<std::wstring_view, 2> kFlags = {L"off", L"on"};
inline constexpr std::array<std::wstring_view, 2> kProtocols = {L"h323", L"sip"};

}  // namespace addressbook::codes
