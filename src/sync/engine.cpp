/*
 * Plans one two-way sync between the address book (BookSide) and the server's cards, against the
 * State saved by the last run, without reading from or writing to either side. Planner::run reads
 * every server card, reconciles persons, settles the UIDs that group members are named by, then
 * reconciles groups. Each reconcile pass first walks the saved links, comparing each side with the
 * link's agreed value, then pairs leftover cards and entries by the duplicate rule and creates
 * whatever exists on only one side. The result is a Plan of book operations, server operations,
 * conflicts and skipped cards. Its next State holds links that those operations refer to by index.
 */
#include "sync/engine.h"

#include <algorithm>
#include <cwctype>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "sync/card_data.h"

namespace zsync {

std::string hrefKey(std::string_view href) {
    if (const auto scheme = href.find("://"); scheme != std::string_view::npos) {
        const auto path = href.find('/', scheme + 3);
        href = path == std::string_view::npos ? std::string_view("/") : href.substr(path);
    }
    std::string key;
    key.reserve(href.size());
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < href.size(); ++i) {
        // A '%' not followed by two hex digits is copied as it is.
        if (href[i] == '%' && i + 2 < href.size() && hex(href[i + 1]) >= 0 && hex(href[i + 2]) >= 0) {
            // Two hex digits become one byte: "%2F" gives '/'. The decoded byte is not scanned
            // again.
            key.push_back(static_cast<char>(hex(href[i + 1]) * 16 + hex(href[i + 2])));
            i += 2;
        } else {
            key.push_back(href[i]);
        }
    }
    return key;
}

namespace {

// What one side holds of an entry, in the form both sides are compared in.
struct Value {
    Fields fields;
    std::vector<Member> members;
    // Fields must match key for key, and member lists must match element for element in order.
    // Every member list built in this file goes through liveMembers, which sorts it.
    bool operator==(const Value&) const = default;
};

// An absent key reads as empty.
std::wstring field(const Fields& fields, std::uint16_t key) {
    const auto it = fields.find(key);
    return it == fields.end() ? std::wstring() : it->second;
}

std::wstring lowered(const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) out.push_back(static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c))));
    return out;
}

// The duplicate rule: the same name, and the same fax digits or the same mail address.
std::vector<std::wstring> duplicateKeys(Kind kind, const Fields& fields) {
    // A group gives one key, built from field 1000. A person gives up to two: the name with the
    // digits of field 100, and the name with field 200 lower-cased. For example, name "Ann" with
    // field 100 "+1 (555) 01" gives "Ann\nf155501". A person with neither gives no key and so
    // never matches by this rule.
    std::vector<std::wstring> keys;
    if (kind == Kind::group) {
        keys.push_back(L"g\n" + field(fields, 1000));
        return keys;
    }
    const std::wstring name = field(fields, 0);
    std::wstring digits;
    for (wchar_t c : field(fields, 100)) {
        if (c >= L'0' && c <= L'9') digits.push_back(c);
    }
    if (!digits.empty()) keys.push_back(name + L"\nf" + digits);
    const std::wstring mail = lowered(field(fields, 200));
    if (!mail.empty()) keys.push_back(name + L"\nm" + mail);
    return keys;
}

// The loser's values that the winner does not share, meaning keys the winner lacks or holds
// differently. Keys only the winner has are not listed.
Fields differing(const Fields& loser, const Fields& winner) {
    Fields lost;
    for (const auto& [key, value] : loser) {
        if (field(winner, key) != value) lost[key] = value;
    }
    return lost;
}

// Space-separated UIDs, each followed by "/kind" unless the kind is "fax": {a, fax} and {b, mail}
// give "a b/mail".
std::wstring memberText(const std::vector<Member>& members) {
    std::wstring text;
    for (const Member& m : members) {
        if (!text.empty()) text += L' ';
        text += m.uid;
        if (m.kind != "fax") text += L'/' + std::wstring(m.kind.begin(), m.kind.end());
    }
    return text;
}

struct ServerItem {
    const ServerCard* card = nullptr;
    // False when the server sent no text. parsed and value are then rebuilt from the saved link.
    bool hasText = false;
    // The card cannot be used; code holds the reason reported in the plan.
    bool skip = false;
    int code = 0;
    std::size_t link = kNone;  // in state.links
    ParsedCard parsed;
    Value value;
    // Set once a link or the pairing pass has handled the item, so no second entry is made for it.
    bool paired = false;
};

class Planner {
public:
    // Holds references only: the book, server cards, state and options must outlive the planner.
    Planner(const BookSide& book, const std::vector<ServerCard>& server, const State& state,
            const EngineOptions& options)
        : book_(book), server_(server), state_(state), options_(options) {}

    // Persons are reconciled before resolveMembers so that every person's final UID and values are
    // known. Groups come after it so their members can be named by those UIDs. The person and
    // group counts start from the book's sizes and change as adds and removes are planned.
    Plan run() {
        // The next state keeps the old collection and token; its links are rebuilt from nothing as
        // each entry is decided.
        plan_.next.collection = state_.collection;
        plan_.next.syncToken = state_.syncToken;
        plan_.personLinks.assign(book_.persons.size(), kNone);
        plan_.groupLinks.assign(book_.groups.size(), kNone);
        readServer();
        personCount_ = book_.persons.size();
        groupCount_ = book_.groups.size();
        reconcile(Kind::person);
        resolveMembers();
        reconcile(Kind::group);
        return std::move(plan_);
    }

private:
    // Matches each server card to a saved link by href key and decides which cards are skipped.
    void readServer() {
        std::unordered_map<std::string, std::size_t> linkByHref;
        for (std::size_t i = 0; i < state_.links.size(); ++i) linkByHref.emplace(hrefKey(state_.links[i].href), i);
        std::unordered_map<std::string, const SkippedCard*> skippedByHref;
        for (const SkippedCard& s : state_.skipped) skippedByHref.emplace(hrefKey(s.href), &s);

        items_.resize(server_.size());
        for (std::size_t i = 0; i < server_.size(); ++i) {
            ServerItem& item = items_[i];
            item.card = &server_[i];
            const std::string key = hrefKey(server_[i].href);
            if (auto it = linkByHref.find(key); it != linkByHref.end()) item.link = it->second;
            if (!server_[i].text) {
                // With no text but a link, the card is taken to hold the link's agreed fields and
                // members, in the form a parsed card would have.
                if (item.link != kNone) {
                    const Link& link = state_.links[item.link];
                    item.parsed.usable = true;
                    item.parsed.kind = link.kind;
                    item.parsed.uid = link.uid;
                    // value gets the fields only; members stay in parsed, and serverValue turns
                    // them into Member values later.
                    item.value.fields = link.agreed;
                    for (const Member& m : link.members) item.parsed.members.emplace_back(m.uid, m.kind);
                } else {
                    const auto s = skippedByHref.find(key);
                    item.skip = true;
                    // With no text and no link, the card is skipped with the code saved for its
                    // href, or 16 when none was saved.
                    item.code = s == skippedByHref.end() ? 16 : s->second->code;
                }
            } else {
                item.hasText = true;
                item.parsed = readCard(*server_[i].text, options_.reading);
                if (!item.parsed.usable) {
                    item.skip = true;
                    // An unusable card is skipped with code 14 for a group and 16 for anything
                    // else.
                    item.code = item.parsed.kind == Kind::group ? 14 : 16;
                } else {
                    item.value.fields = item.parsed.fields;
                    if (options_.check) {
                        // options.check can veto a usable card; a negative result accepts it.
                        const int code = options_.check(item.parsed.kind, item.parsed.fields);
                        if (code >= 0) {
                            item.skip = true;
                            item.code = code;
                        }
                    }
                }
            }
            // Every skipped card is reported. It is remembered in the next state's skipped list
            // only when it has no link, because reconcile carries a linked card's old link forward
            // instead.
            if (item.skip) {
                plan_.skipped.push_back({server_[i].href, item.code});
                if (item.link == kNone) plan_.next.skipped.push_back({server_[i].href, server_[i].etag, item.code});
            }
        }
    }

    // Which book entry each link of kind stands for: by address id, then by the duplicate rule.
    std::vector<std::size_t> bookOfLinks(Kind kind, std::vector<std::size_t>& linkOfBook) {
        // Works in two passes, and each entry takes the first free link it finds. Persons are
        // matched first by any shared address id. Then every still-unmatched link and entry of
        // this kind is matched by duplicate key. bookOf maps a link index to a book index, and
        // linkOfBook does the reverse. Each link and each entry is matched at most once. When
        // several links share an id or key, emplace keeps the lowest-indexed one.
        std::vector<std::size_t> bookOf(state_.links.size(), kNone);
        const std::size_t count = kind == Kind::person ? book_.persons.size() : book_.groups.size();
        linkOfBook.assign(count, kNone);
        if (kind == Kind::person) {
            std::unordered_map<std::uint16_t, std::size_t> linkOfId;
            for (std::size_t l = 0; l < state_.links.size(); ++l) {
                if (state_.links[l].kind != Kind::person) continue;
                for (std::uint16_t id : state_.links[l].addressIds) linkOfId.emplace(id, l);
            }
            for (std::size_t b = 0; b < count; ++b) {
                for (std::uint16_t id : book_.persons[b].addressIds) {
                    const auto it = linkOfId.find(id);
                    // A link already taken by an earlier entry is passed over, and this entry
                    // tries its next id.
                    if (it == linkOfId.end() || bookOf[it->second] != kNone) continue;
                    bookOf[it->second] = b;
                    linkOfBook[b] = it->second;
                    break;
                }
            }
        }
        std::unordered_map<std::wstring, std::size_t> linkOfKey;
        for (std::size_t l = 0; l < state_.links.size(); ++l) {
            // Links already matched by address id are left out of the key pass.
            if (state_.links[l].kind != kind || bookOf[l] != kNone) continue;
            for (const std::wstring& key : duplicateKeys(kind, state_.links[l].agreed)) linkOfKey.emplace(key, l);
        }
        for (std::size_t b = 0; b < count; ++b) {
            if (linkOfBook[b] != kNone) continue;
            for (const std::wstring& key : duplicateKeys(kind, bookFields(kind, b))) {
                const auto it = linkOfKey.find(key);
                if (it == linkOfKey.end() || bookOf[it->second] != kNone) continue;
                bookOf[it->second] = b;
                linkOfBook[b] = it->second;
                break;
            }
        }
        return bookOf;
    }

    const Fields& bookFields(Kind kind, std::size_t b) const {
        return kind == Kind::person ? book_.persons[b].fields : book_.groups[b].fields;
    }

    // Group members come from bookMembers_, so a group's value may be taken only after
    // resolveMembers.
    Value bookValue(Kind kind, std::size_t b) const {
        Value value;
        value.fields = bookFields(kind, b);
        if (kind == Kind::group) value.members = bookMembers_[b];
        return value;
    }

    // The agreed value of a link, members seen as they are now.
    Value agreedValue(const Link& link) const {
        Value value{link.agreed, {}};
        // Members are filtered against the same live set as the book and server views, so all
        // three are compared over the same UIDs.
        if (link.kind == Kind::group) value.members = liveMembers(link.members);
        return value;
    }

    // Keeps members whose UID is in live_, then sorts them and removes duplicates. live_ is filled
    // by resolveMembers, so every member is dropped before that call.
    std::vector<Member> liveMembers(std::vector<Member> members) const {
        std::erase_if(members, [this](const Member& m) { return !live_.contains(m.uid); });
        std::sort(members.begin(), members.end());
        members.erase(std::unique(members.begin(), members.end()), members.end());
        return members;
    }

    std::wstring nameOf(Kind kind, const Fields& fields) const { return field(fields, kind == Kind::person ? 0 : 1000); }

    // Returns the new link's index in plan_.next.links; book and server operations refer to links
    // by this index.
    std::size_t addLink(Link link) {
        plan_.next.links.push_back(std::move(link));
        return plan_.next.links.size() - 1;
    }

    void setBookLink(Kind kind, std::size_t b, std::size_t link) {
        (kind == Kind::person ? plan_.personLinks : plan_.groupLinks)[b] = link;
    }

    void count(int& counter) { ++counter; }

    // Each member's default kind comes from that person's final fields through defaultMemberKind,
    // or "fax" for an unknown UID. ownedValues can then leave kinds equal to that default
    // unwritten.
    vcard::OwnedValues owned(Kind kind, const Value& value) const {
        std::vector<std::string> kinds;
        for (const Member& m : value.members) {
            const auto it = finalPersons_.find(m.uid);
            kinds.push_back(it == finalPersons_.end() ? std::string("fax") : defaultMemberKind(it->second));
        }
        return ownedValues(kind, value.fields, value.members, kinds);
    }

    // Whether the book can take one more entry of kind; reports the card as skipped when not.
    bool roomFor(Kind kind, const ServerItem& item) {
        // held counts the entries the book will hold once the plan is done. It grows with each
        // planned add and shrinks with each planned remove, so earlier removals of the same kind
        // make room.
        std::size_t& held = kind == Kind::person ? personCount_ : groupCount_;
        const std::size_t limit = kind == Kind::person ? options_.maxPersons : options_.maxGroups;
        if (held >= limit) {
            // A refused card is reported in both skipped lists: code 17 for a person and 18 for a
            // group.
            const int code = kind == Kind::person ? 17 : 18;
            plan_.skipped.push_back({item.card->href, code});
            plan_.next.skipped.push_back({item.card->href, item.card->etag, code});
            return false;
        }
        ++held;
        return true;
    }

    void bookAdd(Kind kind, const ServerItem& item, const Value& value, std::size_t link) {
        BookOp op;
        op.type = BookOp::add;
        op.kind = kind;
        op.fields = value.fields;
        op.members = value.members;
        op.link = link;
        plan_.bookOps.push_back(std::move(op));
        (void)item;
        count(plan_.counts.addedToBook);
    }

    void bookUpdate(Kind kind, std::size_t b, const Value& value, std::size_t link) {
        BookOp op;
        op.type = BookOp::update;
        op.kind = kind;
        op.entry = b;
        op.fields = value.fields;
        op.members = value.members;
        op.link = link;
        plan_.bookOps.push_back(std::move(op));
        count(plan_.counts.updatedInBook);
    }

    void bookRemove(Kind kind, std::size_t b) {
        BookOp op;
        op.type = BookOp::remove;
        op.kind = kind;
        op.entry = b;
        plan_.bookOps.push_back(std::move(op));
        (kind == Kind::person ? personCount_ : groupCount_)--;
        count(plan_.counts.deletedFromBook);
    }

    void serverCreate(Kind kind, const std::string& href, const Value& value, std::size_t link) {
        ServerOp op;
        op.type = ServerOp::create;
        op.kind = kind;
        op.href = href;
        // before is the owned form of an empty value, flagged as a group for groups; after is the
        // entry's value.
        op.before = owned(kind, Value{});
        op.before.group = kind == Kind::group;
        op.after = owned(kind, value);
        op.link = link;
        serverOps_.push_back(std::move(op));
        count(plan_.counts.addedToServer);
    }

    void serverUpdate(Kind kind, const ServerItem& item, const Value& now, const Value& value, std::size_t link,
                      const Link* previous) {
        ServerOp op;
        op.type = ServerOp::update;
        op.kind = kind;
        op.href = item.card->href;
        op.etag = item.card->etag;
        op.text = item.card->text;
        op.before = owned(kind, now);
        op.after = owned(kind, value);
        op.link = link;
        if (previous) op.previous = *previous;
        serverOps_.push_back(std::move(op));
        count(plan_.counts.updatedOnServer);
    }

    void serverRemove(Kind kind, const ServerItem& item, const Link& previous) {
        ServerOp op;
        op.type = ServerOp::remove;
        op.kind = kind;
        op.href = item.card->href;
        op.etag = item.card->etag;
        // The fetched ETag and the old link travel with the delete.
        op.previous = previous;
        serverOps_.push_back(std::move(op));
        count(plan_.counts.deletedFromServer);
    }

    // The value of a server item as the book would hold it.
    Value serverValue(Kind kind, const ServerItem& item) const {
        // Members with an empty kind take the person's default kind from its final fields, or
        // "fax" for an unknown UID, and the list then goes through liveMembers. Persons must
        // therefore be settled before any group's value is taken.
        Value value{item.value.fields, {}};
        if (kind == Kind::group) {
            std::vector<Member> members;
            for (const auto& [uid, kindParam] : item.parsed.members) {
                std::string memberKind = kindParam;
                if (memberKind.empty()) {
                    const auto it = finalPersons_.find(uid);
                    memberKind = it == finalPersons_.end() ? std::string("fax") : defaultMemberKind(it->second);
                }
                members.push_back({uid, memberKind});
            }
            value.members = liveMembers(std::move(members));
        }
        return value;
    }

    std::string newHref(const std::wstring& uid) const {
        // Each wide character is narrowed to a char one by one, with no escaping. For example, UID
        // "abc" with collection path "/book/" gives "/book/abc.vcf".
        std::string name;
        for (wchar_t c : uid) name.push_back(static_cast<char>(c));
        return options_.collectionPath + name + ".vcf";
    }

    void reconcile(Kind kind) {
        std::vector<std::size_t> linkOfBook;
        // Handles the saved links of this kind first, then the cards and entries left over. For
        // each link, b is its book entry and s its server card. Neither present drops the link.
        // Server only means the entry was deleted in the book. Book only means the card was
        // deleted on the server. Both present means a compare against the agreed value.
        const std::vector<std::size_t> bookOf = bookOfLinks(kind, linkOfBook);
        std::vector<bool> bookDone(linkOfBook.size(), false);
        std::vector<std::size_t> serverOfLink(state_.links.size(), kNone);
        for (std::size_t i = 0; i < items_.size(); ++i) {
            // Only links of this kind are indexed; a card whose link is of the other kind stays
            // kNone here.
            if (items_[i].link != kNone && state_.links[items_[i].link].kind == kind) serverOfLink[items_[i].link] = i;
        }

        for (std::size_t l = 0; l < state_.links.size(); ++l) {
            const Link& old = state_.links[l];
            if (old.kind != kind) continue;
            const std::size_t b = bookOf[l];
            const std::size_t s = serverOfLink[l];
            if (b != kNone) bookDone[b] = true;
            if (s != kNone) items_[s].paired = true;
            if (s != kNone && items_[s].skip) {
                // The card changed into one the book cannot take: both sides stay as they are.
                const std::size_t link = addLink(old);
                if (b != kNone) setBookLink(kind, b, link);
                // The person keeps its agreed values, so groups still see it as live.
                if (kind == Kind::person) finalPersons_[old.uid] = old.agreed;
                continue;
            }
            // Gone from both sides: the link is not carried into the next state.
            if (b == kNone && s == kNone) continue;
            const Value agreed = agreedValue(old);
            if (b == kNone) {
                const ServerItem& item = items_[s];
                const Value now = serverValue(kind, item);
                // Deleted in the book. If the server card is unchanged since the agreed value, or
                // has no text, the deletion goes to the server. If the server changed it, the
                // server's version comes back into the book as a new entry when there is room;
                // without room the link is dropped.
                if (!item.hasText || now == agreed) {
                    serverRemove(kind, item, old);
                } else if (roomFor(kind, item)) {
                    Link link = old;
                    link.etag = item.card->etag;
                    link.agreed = now.fields;
                    link.members = now.members;
                    // The entry will be new to the book, so no address ids carry over.
                    link.addressIds.clear();
                    bookAdd(kind, item, now, addLink(link));
                    if (kind == Kind::person) finalPersons_[old.uid] = now.fields;
                }
                continue;
            }
            const Value mine = bookValue(kind, b);
            if (s == kNone) {
                // Deleted on the server. An unchanged book entry is removed. An edited one is
                // created again at its old href, with an empty ETag in its link.
                if (mine == agreed) {
                    bookRemove(kind, b);
                } else {
                    Link link = old;
                    link.etag.clear();
                    link.agreed = mine.fields;
                    link.members = mine.members;
                    const std::size_t index = addLink(link);
                    setBookLink(kind, b, index);
                    serverCreate(kind, old.href, mine, index);
                    if (kind == Kind::person) finalPersons_[old.uid] = mine.fields;
                }
                continue;
            }
            const ServerItem& item = items_[s];
            const Value theirs = serverValue(kind, item);
            const bool bookChanged = mine != agreed;
            // A card without text counts as unchanged on the server.
            const bool serverChanged = item.hasText && theirs != agreed;
            Link link = old;
            link.etag = item.card->etag;
            link.href = item.card->href;
            // Neither side changed, so only the link is refreshed with the server's current href
            // and ETag.
            if (!bookChanged && !serverChanged) {
                const std::size_t index = addLink(link);
                setBookLink(kind, b, index);
                if (kind == Kind::person) finalPersons_[old.uid] = old.agreed;
                continue;
            }
            resolve(kind, b, item, mine, theirs, bookChanged, serverChanged, agreed, std::move(link), &old);
        }

        pairUnlinked(kind, linkOfBook, bookDone);
    }

    // A pair of which at least one side changed since agreed (or which never agreed).
    void resolve(Kind kind, std::size_t b, const ServerItem& item, const Value& mine, const Value& theirs,
                 bool bookChanged, bool serverChanged, const Value& agreed, Link link, const Link* previous) {
        (void)agreed;
        // The server wins when only it changed, when both sides already agree, or when both
        // changed and options.preferBook is off; otherwise the book wins. For example, if both
        // changed to different values and preferBook is on, the book's value is kept and a
        // conflict is recorded.
        const bool takeServer = serverChanged && (!bookChanged || mine == theirs || !options_.preferBook);
        // A conflict is recorded only when both sides changed to different values. lost lists the
        // loser's differing fields, and lostMembers lists its members when they differ.
        if (bookChanged && serverChanged && mine != theirs) {
            Conflict conflict;
            conflict.name = nameOf(kind, takeServer ? theirs.fields : mine.fields);
            conflict.keptServer = takeServer;
            const Value& loser = takeServer ? mine : theirs;
            const Value& winner = takeServer ? theirs : mine;
            conflict.lost = differing(loser.fields, winner.fields);
            if (loser.members != winner.members) conflict.lostMembers = memberText(loser.members);
            plan_.conflicts.push_back(std::move(conflict));
        }
        if (takeServer) {
            link.agreed = theirs.fields;
            link.members = theirs.members;
            const std::size_t index = addLink(std::move(link));
            setBookLink(kind, b, index);
            // The book entry is rewritten only when it differs.
            if (mine != theirs) bookUpdate(kind, b, theirs, index);
            // Keyed by the link's UID, so groups resolve this person to the values it will have.
            if (kind == Kind::person) finalPersons_[plan_.next.links[index].uid] = theirs.fields;
        } else {
            link.agreed = mine.fields;
            link.members = mine.members;
            const std::size_t index = addLink(std::move(link));
            setBookLink(kind, b, index);
            // A card without text is taken to hold the agreed value as before, and it is always
            // rewritten.
            const Value now = item.hasText ? theirs : agreed;
            if (mine != theirs || !item.hasText) serverUpdate(kind, item, now, mine, index, previous);
            if (kind == Kind::person) finalPersons_[plan_.next.links[index].uid] = mine.fields;
        }
    }

    // Pairs server cards that no link claimed with book entries that no link claimed, using the
    // duplicate rule. An unmatched card becomes a new book entry, and an unmatched entry becomes a
    // new server card. Finally, this kind's queued server operations are appended to the plan.
    void pairUnlinked(Kind kind, const std::vector<std::size_t>& linkOfBook, std::vector<bool>& bookDone) {
        (void)linkOfBook;
        std::unordered_map<std::wstring, std::vector<std::size_t>> bookByKey;
        for (std::size_t b = 0; b < bookDone.size(); ++b) {
            if (bookDone[b]) continue;
            // One key can list several entries; the first one not yet taken is used.
            for (const std::wstring& key : duplicateKeys(kind, bookFields(kind, b))) bookByKey[key].push_back(b);
        }
        for (ServerItem& item : items_) {
            // Skipped cards and cards of the other kind are left alone.
            if (item.paired || item.skip || item.parsed.kind != kind) continue;
            item.paired = true;
            std::size_t match = kNone;
            for (const std::wstring& key : duplicateKeys(kind, item.value.fields)) {
                const auto it = bookByKey.find(key);
                if (it == bookByKey.end()) continue;
                for (std::size_t b : it->second) {
                    if (!bookDone[b]) {
                        match = b;
                        break;
                    }
                }
                if (match != kNone) break;
            }
            Link link;
            link.kind = kind;
            link.href = item.card->href;
            link.etag = item.card->etag;
            // A card without a UID takes its decoded href path as its UID.
            link.uid = item.parsed.uid.empty() ? uidFromHref(item.card->href) : item.parsed.uid;
            if (match == kNone) {
                // With no room, the card gets no link and is reported as skipped.
                if (!roomFor(kind, item)) continue;
                const Value theirs = serverValue(kind, item);
                link.agreed = theirs.fields;
                link.members = theirs.members;
                if (kind == Kind::person) finalPersons_[link.uid] = theirs.fields;
                bookAdd(kind, item, theirs, addLink(std::move(link)));
                continue;
            }
            bookDone[match] = true;
            const Value mine = bookValue(kind, match);
            const Value theirs = serverValue(kind, item);
            if (mine == theirs) {
                link.agreed = mine.fields;
                link.members = mine.members;
                setBookLink(kind, match, addLink(std::move(link)));
                if (kind == Kind::person) finalPersons_[link.uid] = mine.fields;
                continue;
            }
            // Both sides hold the entry and nothing says which changed: a conflict.
            resolve(kind, match, item, mine, theirs, true, true, Value{}, std::move(link), nullptr);
        }
        // Book entries still unclaimed are new. Each gets a UID from options.newUid in key form,
        // or "uid-" plus its index when no generator is set, and a card at the href built from
        // that UID.
        for (std::size_t b = 0; b < bookDone.size(); ++b) {
            if (bookDone[b]) continue;
            const Value mine = bookValue(kind, b);
            Link link;
            link.kind = kind;
            link.uid = options_.newUid ? uidKey(options_.newUid()) : std::wstring(L"uid-") + std::to_wstring(b);
            link.href = newHref(link.uid);
            link.agreed = mine.fields;
            link.members = mine.members;
            if (kind == Kind::person) finalPersons_[link.uid] = mine.fields;
            const std::string href = link.href;
            const std::size_t index = addLink(std::move(link));
            setBookLink(kind, b, index);
            serverCreate(kind, href, mine, index);
        }
        // Destinations first, then groups, so that a group's members exist when it arrives.
        for (ServerOp& op : serverOps_) plan_.serverOps.push_back(std::move(op));
        // Cleared so that the group pass starts with an empty queue.
        serverOps_.clear();
    }

    // Widens each byte of the href key: "/book/a%20b.vcf" gives L"/book/a b.vcf".
    static std::wstring uidFromHref(const std::string& href) {
        std::wstring uid;
        for (char c : hrefKey(href)) uid.push_back(static_cast<unsigned char>(c));
        return uid;
    }

    // After the destinations: every destination that exists on both sides once the plan is done
    // has its UID, and the book's groups can name their members by it.
    void resolveMembers() {
        // Maps each book person that has a link in the plan to that link's UID. Persons planned
        // for removal have none, so they drop out of their groups.
        std::unordered_map<std::size_t, std::wstring> uidOfPerson;
        for (std::size_t b = 0; b < plan_.personLinks.size(); ++b) {
            if (plan_.personLinks[b] != kNone) uidOfPerson[b] = plan_.next.links[plan_.personLinks[b]].uid;
        }
        // live_ is every UID in finalPersons_; liveMembers drops any group member outside it.
        for (const auto& [uid, fields] : finalPersons_) live_.insert(uid);
        bookMembers_.resize(book_.groups.size());
        for (std::size_t g = 0; g < book_.groups.size(); ++g) {
            std::vector<Member> members;
            for (const auto& [person, memberKind] : book_.groups[g].members) {
                const auto it = uidOfPerson.find(person);
                if (it != uidOfPerson.end()) members.push_back({it->second, memberKind});
            }
            bookMembers_[g] = liveMembers(std::move(members));
        }
        // A group card keeps members the book does not know; it manages those it knows.
        managed_ = live_;
        for (const Link& link : state_.links) {
            if (link.kind == Kind::person) managed_.insert(link.uid);
        }
        plan_.managedMembers = managed_;
    }

    const BookSide& book_;
    const std::vector<ServerCard>& server_;
    const State& state_;
    const EngineOptions& options_;
    Plan plan_;
    std::vector<ServerItem> items_;
    std::vector<ServerOp> serverOps_;
    std::size_t personCount_ = 0;
    std::size_t groupCount_ = 0;
    std::map<std::wstring, Fields> finalPersons_;  // UID to the values it has once the plan is done
    // Filled by resolveMembers and read by liveMembers.
    std::set<std::wstring> live_;
    std::set<std::wstring> managed_;
    // Each book group's members as sorted live UIDs, indexed like book_.groups.
    std::vector<std::vector<Member>> bookMembers_;
};

}  // namespace

// Builds a fresh Planner for each call and returns its plan; the caller carries out the
// operations.
Plan planSync(const BookSide& book, const std::vector<ServerCard>& server, const State& state,
              const EngineOptions& options) {
    Planner planner(book, server, state, options);
    return planner.run();
}

}  // namespace zsync
