/*
 * Wraps a lang::Wording so that no failure reaches callers: load and lookup exceptions are caught
 * and become a missing catalogue or an empty text.
 */
#include "lang/lang.h"

#include "lang/wording.h"
#include "platform/environment.h"

Lang::Lang(const std::wstring& folder) {
    // Start-up must go on without a catalogue: every text is then empty.
    try {
        // Loads into a local first, so a load that throws leaves wording_ null rather than
        // half-filled.
        auto wording = std::make_shared<lang::Wording>();
        wording->load(folder);
        wording_ = std::move(wording);
    } catch (...) {
        wording_.reset();
    }
}

std::wstring Lang::language() const {
    if (wording_) return wording_->language();
    try {
        return platform::userUiLanguage() == 0x0411 ? L"japanese" : L"english";
    } catch (...) {
        return L"english";
    }
}

std::wstring Lang::text(const std::wstring& key) const {
    if (!wording_) return {};
    try {
        return wording_->text(key);
    } catch (...) {
        return {};
    }
}
