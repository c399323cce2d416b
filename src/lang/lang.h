#pragma once
// The catalogue holder every dialog uses. Construction never throws: without a usable catalogue
// every lookup yields the empty text and the language falls back to the user-interface language.
#include <memory>
#include <string>

namespace lang {
class Wording;
}

class Lang {
public:
    // folder ends with a '/' (the wording folder beside the executable).
    explicit Lang(const std::wstring& folder);

    // The catalogue's language; without one "japanese" when the user-interface language is
    // 0x0411, otherwise "english".
    std::wstring language() const;

    // Text stored for key (exact match); empty when absent or without a catalogue.
    std::wstring text(const std::wstring& key) const;

    bool hasCatalogue() const { return wording_ != nullptr; }
    // The loaded catalogue for holders that keep it themselves; null without one.
    std::shared_ptr<lang::Wording> wording() const { return wording_; }

private:
    std::shared_ptr<lang::Wording> wording_;
};
