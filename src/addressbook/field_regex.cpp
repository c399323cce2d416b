#include "addressbook/field_regex.h"

#include <unistd.h>

#include <boost/xpressive/xpressive_dynamic.hpp>
#include <locale>
#include <mutex>

#include "addressbook/file/named_mutex.h"
#include "platform/named_lock.h"

namespace addressbook {

namespace xp = boost::xpressive;

struct Regex::Compiled {
    xp::wsregex expression;
};

namespace {

std::atomic<std::size_t> successfulCompiles{0};

// The process-local lock that serialises compilation of every Regex of this process.
platform::LocalMutex& compileMutex() {
    static platform::LocalMutex mutex(
        file::lockName(L"OrvFaxAddressBookManager::Regex::" + std::to_wstring(::getpid()), false));
    return mutex;
}

// Character classes such as \s follow Unicode's wide-character classification (so the
// ideographic space is white space), independent of whatever global locale the program sets.
std::locale classificationLocale() {
    static const std::locale chosen = [] {
        try {
            return std::locale("C.UTF-8");
        } catch (...) {
            return std::locale::classic();
        }
    }();
    return chosen;
}

}  // namespace

Regex::Regex(std::wstring pattern) : pattern_(std::move(pattern)) {}

Regex::~Regex() { delete compiled_.load(std::memory_order_acquire); }

std::size_t Regex::compileCount() { return successfulCompiles.load(); }

const Regex::Compiled* Regex::compiled() const {
    if (const Compiled* ready = compiled_.load(std::memory_order_acquire)) return ready;
    try {
        std::lock_guard<platform::LocalMutex> hold(compileMutex());
        // Another thread may have compiled it while this one waited.
        if (const Compiled* ready = compiled_.load(std::memory_order_acquire)) return ready;
        auto fresh = std::make_unique<Compiled>();
        xp::regex_compiler<std::wstring::const_iterator> compiler;
        compiler.imbue(classificationLocale());
        fresh->expression = compiler.compile(pattern_);
        compiled_.store(fresh.get(), std::memory_order_release);
        ++successfulCompiles;
        return fresh.release();
    } catch (...) {
        // A pattern that does not compile stays uncompiled; the next use tries again.
        return nullptr;
    }
}

bool Regex::matches(const std::wstring& text) const {
    try {
        const Compiled* c = compiled();
        // Results kept from call to call keep the matcher's stack: every field check of an
        // import runs here, and a fresh stack each time is most of its cost.
        thread_local xp::wsmatch found;
        return c && xp::regex_match(text, found, c->expression);
    } catch (...) {
        return false;
    }
}

bool Regex::matchGroups(const std::wstring& text, std::vector<std::wstring>& groups) const {
    groups.clear();
    try {
        const Compiled* c = compiled();
        if (!c) return false;
        thread_local xp::wsmatch found;
        if (!xp::regex_match(text, found, c->expression)) return false;
        groups.reserve(found.size());
        for (std::size_t i = 0; i < found.size(); ++i) groups.push_back(found[i].matched ? found[i].str() : std::wstring());
        return true;
    } catch (...) {
        groups.clear();
        return false;
    }
}

}  // namespace addressbook
