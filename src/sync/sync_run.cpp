/*
 * Runs one sync of the book against a CardDAV collection. The stored state is kept only if it was
 * written for this collection. The changes since its sync token become a full card list, with text
 * fetched just for changed or unknown cards. After planSync, server operations run first, and each
 * failure undoes its part of the next state. Then the book is changed and saved, and the state is
 * written last.
 */
#include "sync/sync_run.h"

#include <algorithm>
#include <random>
#include <unordered_set>
#include <unordered_map>

#include "formats/vcard/vcard_patch.h"
#include "sync/book_side.h"
#include "sync/card_data.h"
#include "sync/dav_client.h"
#include "sync/sync_state.h"

namespace zsync {
namespace {

// Builds a lower-case UUID with hyphens after hex digits 8, 12, 16 and 20; high gives the first 16
// digits and low the rest. Bits 12 to 15 of high become 4 and the top two bits of low become
// binary 10: the version and variant of a random UUID.
std::wstring randomUuid() {
    static std::mt19937_64 random((static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}());
    const std::uint64_t high = (random() & ~0xF000ULL) | 0x4000ULL;
    const std::uint64_t low = (random() & ~(0xC000ULL << 48)) | (0x8000ULL << 48);
    static const wchar_t digits[] = L"0123456789abcdef";
    std::wstring text;
    for (int i = 0; i < 32; ++i) {
        const std::uint64_t word = i < 16 ? high : low;
        text.push_back(digits[(word >> (60 - 4 * (i % 16))) & 0xF]);
        if (i == 7 || i == 11 || i == 15 || i == 19) text.push_back(L'-');
    }
    return text;
}

std::string pathOf(const std::string& url) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    const auto path = url.find('/', scheme + 3);
    return path == std::string::npos ? "/" : url.substr(path);
}

// The server's cards as the engine needs them: all of them, with the text of those that changed
// since the state was written.
std::vector<ServerCard> serverView(DavClient& client, const std::string& collection, const State& state,
                                   const Listing& listing) {
    // Keyed by hrefKey, so a path and a full URL naming one card match.
    std::unordered_map<std::string, std::string> known;  // href key to the etag the state holds
    for (const Link& link : state.links) known[hrefKey(link.href)] = link.etag;
    for (const SkippedCard& s : state.skipped) known[hrefKey(s.href)] = s.etag;

    std::vector<std::pair<std::string, std::string>> cards;  // href, etag
    // A full listing names every card and replaces what the state knows. An incremental one holds
    // only changes and removals, so the list is rebuilt from the state.
    if (listing.full) {
        cards = listing.present;
    } else {
        std::unordered_map<std::string, std::size_t> position;
        auto put = [&](const std::string& href, const std::string& etag) {
            const std::string key = hrefKey(href);
            if (auto it = position.find(key); it != position.end()) {
                cards[it->second].second = etag;
            } else {
                position.emplace(key, cards.size());
                cards.emplace_back(href, etag);
            }
        };
        for (const Link& link : state.links) put(link.href, link.etag);
        for (const SkippedCard& s : state.skipped) put(s.href, s.etag);
        // Clearing the href rather than erasing keeps the positions the map points to valid until
        // the erase below.
        for (const std::string& href : listing.removed) {
            if (auto it = position.find(hrefKey(href)); it != position.end()) cards[it->second].first.clear();
        }
        for (const auto& [href, etag] : listing.present) put(href, etag);
        std::erase_if(cards, [](const auto& card) { return card.first.empty(); });
    }

    std::vector<ServerCard> view;
    std::vector<std::string> wanted;
    std::unordered_map<std::string, std::size_t> indexOf;
    // Example: the state holds A with etag "1" and B with "2", and the listing reports A with "3".
    // A is fetched; B is not and keeps no text, which the engine reads as unchanged. A card with
    // an empty etag is always fetched.
    for (const auto& [href, etag] : cards) {
        const auto it = known.find(hrefKey(href));
        indexOf.emplace(hrefKey(href), view.size());
        view.push_back({href, etag, std::nullopt});
        if (it == known.end() || it->second != etag || etag.empty()) wanted.push_back(href);
    }
    std::vector<bool> fetched(view.size(), false);
    // Results are matched by href key, since the server may write the href differently. The
    // delivered etag replaces the listed one.
    for (FetchedCard& card : client.fetch(collection, wanted)) {
        const auto it = indexOf.find(hrefKey(card.href));
        if (it == indexOf.end()) continue;
        view[it->second].etag = card.etag;
        view[it->second].text = std::move(card.text);
        fetched[it->second] = true;
    }
    // A card listed as changed but not delivered (gone meanwhile): one the state knows counts as
    // unchanged until a listing says it is gone; an unknown one waits for the next sync.
    const std::unordered_set<std::string> wantedSet(wanted.begin(), wanted.end());
    std::vector<ServerCard> result;
    for (std::size_t i = 0; i < view.size(); ++i) {
        const auto it = known.find(hrefKey(view[i].href));
        if (!fetched[i] && wantedSet.contains(view[i].href)) {
            if (it == known.end()) continue;
            view[i].etag = it->second;
        }
        result.push_back(std::move(view[i]));
    }
    return result;
}

}  // namespace

// saveBook returns 0 on success. Http lives outside the try, so the request count is reported on
// every path.
RunResult runSync(addressbook::Book& book, const RunOptions& options, const std::function<int()>& saveBook) {
    RunResult result;
    Http http(options.credentials);
    DavClient client(http);
    try {
        const std::string collection = client.discover(options.url);
        State state;
        // A state for another collection is dropped so its links never pair this collection's
        // cards. It is compared in the credential-free form the state stores.
        if (auto loaded = loadState(options.statePath); loaded && loaded->collection == withoutCredentials(collection)) {
            state = std::move(*loaded);
        }
        state.collection = withoutCredentials(collection);
        const Listing listing = client.list(collection, state.syncToken);
        const std::vector<ServerCard> server = serverView(client, collection, state, listing);

        const BookView view = readBook(book);
        EngineOptions engine;
        engine.preferBook = options.preferBook;
        engine.reading.japanese = options.japanese;
        engine.reading.faxStyle = defaultFaxNumberStyle(options.japanese);
        engine.check = [&](Kind kind, const Fields& fields) { return checkEntry(book, options.japanese, kind, fields); };
        engine.maxPersons = options.maxPersons;
        engine.maxGroups = options.maxGroups;
        engine.newUid = randomUuid;
        engine.collectionPath = pathOf(collection);
        result.plan = planSync(view.side, server, state, engine);
        Plan& plan = result.plan;
        plan.next.syncToken = listing.token;
        if (options.dryRun) {
            result.requests = http.requests();
            return result;
        }

        // The server first: a sync cut short afterwards finds the cards there and pairs them.
        std::vector<std::string> missing;
        // Updated cards whose text was not fetched, because they were unchanged, need it for
        // patching; they are fetched in one batch.
        for (const ServerOp& op : plan.serverOps) {
            if (op.type == ServerOp::update && !op.text) missing.push_back(op.href);
        }
        std::unordered_map<std::string, FetchedCard> texts;
        if (!missing.empty()) {
            for (FetchedCard& card : client.fetch(collection, missing)) texts[hrefKey(card.href)] = std::move(card);
        }
        vcard::PatchOptions patch;
        patch.faxStyle = engine.reading.faxStyle;
        patch.managedMember = [&plan](const std::wstring& uid) { return plan.managedMembers.contains(uid); };
        // Withdraws a failed server operation: its count is taken back, its new link gets an empty
        // href, and the link it replaced returns. The saved state then matches the server, and the
        // next sync compares again.
        auto giveUp = [&](const ServerOp& op) {
            int& counter = op.type == ServerOp::create   ? plan.counts.addedToServer
                           : op.type == ServerOp::update ? plan.counts.updatedOnServer
                                                         : plan.counts.deletedFromServer;
            --counter;
            if (op.link != kNone) plan.next.links[op.link].href.clear();  // dropped below
            if (op.previous) plan.next.links.push_back(*op.previous);
        };
        for (const ServerOp& op : plan.serverOps) {
            const std::string url = DavClient::resolve(collection, op.href);
            if (op.type == ServerOp::remove) {
                const long status = client.remove(url, op.etag);
                if (status < 200 || status >= 300) giveUp(op);
                continue;
            }
            std::string base;
            if (op.type == ServerOp::create) {
                base = vcard::emptyCard(plan.next.links[op.link].uid, op.kind == Kind::group);
            } else if (op.text) {
                base = *op.text;
            } else if (auto it = texts.find(hrefKey(op.href)); it != texts.end()) {
                base = it->second.text;
            } else {
                giveUp(op);  // gone meanwhile; the next listing tells
                continue;
            }
            // managedMember lets the patch tell the book's own destinations from other MEMBER
            // entries.
            const std::string card = vcard::patchCard(base, op.before, op.after, patch);
            const PutResult put = client.put(url, card, op.type == ServerOp::create ? std::string() : op.etag);
            if (!put.ok()) {
                // Changed or created meanwhile: the next sync compares again.
                giveUp(op);
                continue;
            }
            plan.next.links[op.link].etag = put.etag;
        }

        applyToBook(book, view, options.japanese, plan);
        // Withdrawn links are erased only now, after applyToBook, because erasing shifts the
        // positions that op.link and the plan's link indices refer to.
        std::erase_if(plan.next.links, [](const Link& link) { return link.href.empty(); });
        // If the save fails, the run returns before the state is written, so the next run still
        // compares against the old state.
        if (!plan.bookOps.empty()) {
            if (const int code = saveBook(); code != 0) {
                result.exit = 5;
                result.error = "cannot save the book (code " + std::to_string(code) + ")";
                result.requests = http.requests();
                return result;
            }
            result.bookSaved = true;
        }
        if (!saveState(options.statePath, plan.next)) {
            result.exit = 5;
            result.error = "cannot write " + options.statePath;
        }
    } catch (const DavError& e) {
        // A DavError thrown before applyToBook leaves the book and state file as they were. Server
        // operations already done stay done.
        result.exit = e.auth() ? 8 : 7;
        result.error = e.what();
    }
    result.requests = http.requests();
    return result;
}

}  // namespace zsync
