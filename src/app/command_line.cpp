#include "app/command_line.h"

void CMyCommandLineInfo::ParseParam(const std::wstring& param, bool isSwitch, bool /*isLast*/) {
    if (isSwitch) {
        // Case-sensitive on purpose: the driver always writes the names in lower case.
        if (param == L"hwnd") {
            pendingOption = 1;
        } else if (param == L"target") {
            pendingOption = 2;
        }
        return;
    }
    // The first value after a switch wins; the pending option stays set, so later values are
    // ignored rather than moved to another field.
    if (pendingOption == 1 && hwnd.empty()) {
        hwnd = param;
    } else if (pendingOption == 2 && target.empty()) {
        target = param;
    } else if (pendingOption == 0 && fileName.empty()) {
        fileName = param;
    }
}

bool isSwitchParameter(const std::wstring& parameter) {
    if (parameter.empty()) return false;
    if (parameter[0] == L'-') return true;
    return parameter[0] == L'/' && parameter.find(L'/', 1) == std::wstring::npos;
}

void parseCommandLine(CMyCommandLineInfo& info, const std::vector<std::wstring>& parameters) {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const std::wstring& parameter = parameters[i];
        const bool isLast = i + 1 == parameters.size();
        if (isSwitchParameter(parameter)) {
            info.ParseParam(parameter.substr(1), true, isLast);
        } else {
            info.ParseParam(parameter, false, isLast);
        }
    }
}
