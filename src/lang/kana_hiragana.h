#pragma once
// Phonetic readings of the older lists arrive in katakana, full-width or half-width; the model
// accepts only hiragana, so they are converted on import.
#include <string>
#include <string_view>

// Full-width katakana U+30A1..U+30F3 become the hiragana 0x60 lower; half-width katakana become
// the hiragana of the same sound, a following voiced or semi-voiced mark joining the letter
// before it; the half-width long vowel mark becomes U+30FC. Everything else is kept, including a
// half-width letter and mark that have no hiragana together.
std::wstring toHiragana(std::wstring_view text);
