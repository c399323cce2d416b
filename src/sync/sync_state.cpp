/*
 * Reads and writes the sync state as one JSON object tagged with kFormat. It holds the collection
 * and sync-token strings, a links array and a skipped array. loadState refuses the whole file,
 * answering nullopt, when the format tag, the links array, a link's object shape, its agreed
 * fields or its href is wrong. It tolerates odd entries in members, ids and skipped. saveState
 * builds the same shape from a State and writes it to a temporary file, which is renamed over path
 * only after every byte is written and synced.
 */
#include "sync/sync_state.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <picojson.h>

#include "platform/utf16.h"

namespace zsync {
namespace {

// The loader compares this tag exactly: a file with any other value, or with none, reads as no
// state.
constexpr const char* kFormat = "zab-sync-state-1";

// JSON object keys are text, so each numeric key becomes its decimal string; fieldsOf turns them
// back into numbers.
picojson::value fieldsJson(const Fields& fields) {
    picojson::object object;
    for (const auto& [key, value] : fields) object[std::to_string(key)] = picojson::value(platform::toUtf8(value, true));
    return picojson::value(object);
}

// A single bad entry rejects the whole map, not just that entry.
std::optional<Fields> fieldsOf(const picojson::value& value) {
    if (!value.is<picojson::object>()) return std::nullopt;
    Fields fields;
    for (const auto& [key, text] : value.get<picojson::object>()) {
        // A key must be one to five decimal digits, so stoul only ever sees plain digits and
        // cannot throw. For example "101" passes, "70000" passes here but fails the range check
        // below, and "123456" fails here.
        if (!text.is<std::string>() || key.empty() || key.size() > 5 || key.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        const unsigned long number = std::stoul(key);
        if (number > 0xFFFF) return std::nullopt;
        fields[static_cast<std::uint16_t>(number)] = platform::fromUtf8(text.get<std::string>());
    }
    return fields;
}

// A missing key and a non-string value both read as an empty string, so callers cannot tell them
// apart.
std::string text(const picojson::object& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->second.is<std::string>() ? it->second.get<std::string>() : std::string();
}

}  // namespace

std::optional<State> loadState(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file gives nullopt, the same answer as a malformed one.
    if (!in) return std::nullopt;
    std::stringstream buffer;
    buffer << in.rdbuf();
    picojson::value root;
    const std::string error = picojson::parse(root, buffer.str());
    if (!error.empty() || !root.is<picojson::object>()) return std::nullopt;
    const picojson::object& top = root.get<picojson::object>();
    if (text(top, "format") != kFormat) return std::nullopt;
    State state;
    state.collection = text(top, "collection");
    state.syncToken = text(top, "sync-token");
    const auto links = top.find("links");
    // Without a links array the file is refused outright, while a missing skipped array only
    // leaves that list empty.
    if (links == top.end() || !links->second.is<picojson::array>()) return std::nullopt;
    for (const picojson::value& item : links->second.get<picojson::array>()) {
        if (!item.is<picojson::object>()) return std::nullopt;
        const picojson::object& o = item.get<picojson::object>();
        Link link;
        // Any kind other than "group", including a missing one, is read as a person.
        link.kind = text(o, "kind") == "group" ? Kind::group : Kind::person;
        link.href = text(o, "href");
        link.etag = text(o, "etag");
        link.uid = platform::fromUtf8(text(o, "uid"));
        const auto agreed = o.find("agreed");
        // agreed is required for every link, while members and ids below are optional.
        if (agreed == o.end()) return std::nullopt;
        auto fields = fieldsOf(agreed->second);
        if (!fields) return std::nullopt;
        link.agreed = std::move(*fields);
        // Members are read whenever present, whatever the link's kind.
        if (const auto members = o.find("members"); members != o.end() && members->second.is<picojson::array>()) {
            for (const picojson::value& m : members->second.get<picojson::array>()) {
                if (!m.is<picojson::object>()) return std::nullopt;
                const auto& mo = m.get<picojson::object>();
                link.members.push_back({platform::fromUtf8(text(mo, "uid")), text(mo, "kind")});
            }
        }
        if (const auto ids = o.find("ids"); ids != o.end() && ids->second.is<picojson::array>()) {
            for (const picojson::value& id : ids->second.get<picojson::array>()) {
                // Ids that are not numbers or fall outside 0 to 65535 are dropped silently instead
                // of rejecting the link; a fractional id such as 3.7 is truncated to 3.
                if (id.is<double>() && id.get<double>() >= 0 && id.get<double>() <= 65535)
                    link.addressIds.push_back(static_cast<std::uint16_t>(id.get<double>()));
            }
        }
        // The href is checked only after the rest of the link is parsed; an empty or missing one
        // rejects the whole state.
        if (link.href.empty()) return std::nullopt;
        state.links.push_back(std::move(link));
    }
    if (const auto skipped = top.find("skipped"); skipped != top.end() && skipped->second.is<picojson::array>()) {
        for (const picojson::value& item : skipped->second.get<picojson::array>()) {
            // Unlike a bad link, a malformed skipped entry is passed over and loading goes on.
            if (!item.is<picojson::object>()) continue;
            const picojson::object& o = item.get<picojson::object>();
            const auto code = o.find("code");
            // A missing or non-numeric code falls back to 16.
            state.skipped.push_back({text(o, "href"), text(o, "etag"),
                                     code != o.end() && code->second.is<double>() ? static_cast<int>(code->second.get<double>()) : 16});
        }
    }
    return state;
}

bool saveState(const std::string& path, const State& state) {
    picojson::object top;
    top["format"] = picojson::value(kFormat);
    top["collection"] = picojson::value(state.collection);
    top["sync-token"] = picojson::value(state.syncToken);
    picojson::array links;
    for (const Link& link : state.links) {
        picojson::object o;
        o["kind"] = picojson::value(link.kind == Kind::group ? "group" : "person");
        o["href"] = picojson::value(link.href);
        o["etag"] = picojson::value(link.etag);
        o["uid"] = picojson::value(platform::toUtf8(link.uid));
        o["agreed"] = fieldsJson(link.agreed);
        // Members are written only for groups and ids only for persons, the shape loadState reads
        // back.
        if (link.kind == Kind::group) {
            picojson::array members;
            for (const Member& m : link.members) {
                picojson::object mo;
                mo["uid"] = picojson::value(platform::toUtf8(m.uid));
                mo["kind"] = picojson::value(m.kind);
                members.push_back(picojson::value(mo));
            }
            o["members"] = picojson::value(members);
        } else {
            picojson::array ids;
            for (std::uint16_t id : link.addressIds) ids.push_back(picojson::value(static_cast<double>(id)));
            o["ids"] = picojson::value(ids);
        }
        links.push_back(picojson::value(o));
    }
    top["links"] = picojson::value(links);
    picojson::array skipped;
    for (const SkippedCard& s : state.skipped) {
        picojson::object o;
        o["href"] = picojson::value(s.href);
        o["etag"] = picojson::value(s.etag);
        o["code"] = picojson::value(static_cast<double>(s.code));
        skipped.push_back(picojson::value(o));
    }
    top["skipped"] = picojson::value(skipped);
    const std::string bytes = picojson::value(top).serialize() + "\n";

    // The state names the book's contacts: readable by its owner alone.
    const std::string temporary = path + ".tmp";
    // Mode 0600 applies when the file is created. O_TRUNC empties any leftover temporary file, and
    // O_NOFOLLOW makes the open fail if that name is a symbolic link.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    std::size_t written = 0;
    // write may take fewer bytes than asked, so the loop resumes from the offset reached so far. A
    // result of zero or an error abandons the temporary file.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) {
            ::close(fd);
            ::unlink(temporary.c_str());
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // The data is flushed before the rename, so path never names a file whose bytes are not yet on
    // storage. A failed sync, close or rename removes the temporary file and leaves the earlier
    // state at path in place.
    const bool synced = ::fsync(fd) == 0;
    if (::close(fd) != 0 || !synced || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace zsync
