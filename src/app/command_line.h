#pragma once
// The command line by which the fax driver starts the editor on one book:
//   AddressBookEditor /hwnd <hexadecimal window id> /target <book path>
// Either switch may come first and "-" may stand for "/". A file manager starts it with the book's
// path alone: AddressBookEditor <book path>.
#include <string>
#include <vector>

class CMyCommandLineInfo {
public:
    // Called once per parameter, in order. param is the text after the switch character when
    // isSwitch is true. isLast is accepted for the framework's calling convention only.
    void ParseParam(const std::wstring& param, bool isSwitch, bool isLast);

    std::wstring hwnd;    // parent window id text, as given
    std::wstring target;  // book file to open at start
    std::wstring fileName;  // first value given while no switch was pending: a book path alone
    int pendingOption = 0;  // 0 none, 1 after "hwnd", 2 after "target"
};

// True when a parameter is to be read as a switch. "-" always starts one; "/" does too, except for
// a parameter holding a further "/": on Linux that is an absolute path (a book path after
// /target), and switch names never contain a slash.
bool isSwitchParameter(const std::wstring& parameter);

// The framework's parameter loop: for each parameter (program name excluded), one leading "-" or
// "/" is stripped from a switch, and ParseParam is called.
void parseCommandLine(CMyCommandLineInfo& info, const std::vector<std::wstring>& parameters);
