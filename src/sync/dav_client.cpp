/*
 * Speaks CardDAV over the injected Http. Every request goes through send, which turns transport
 * failures into DavError, and parseMultistatus reads multistatus answers into DavResponse records.
 * discover walks from the given URL to an address book, through the well-known location, the
 * principal and home sets. list asks for changes since a sync token and falls back to a depth-1
 * PROPFIND of ETags. fetch pulls card bodies in multiget batches, and put and remove write under
 * If-Match or If-None-Match. Any href the server returns is joined to the user's URL by resolve,
 * which keeps the user's host.
 */
#include "sync/dav_client.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <limits>
#include <cstring>
#include <memory>

namespace zsync {
namespace {

constexpr const char* kDav = "DAV:";
constexpr const char* kCardDav = "urn:ietf:params:xml:ns:carddav";

// True only for an element in namespace ns with local name name. A null node, a non-element node
// or an element without a namespace never matches.
bool is(const xmlNode* node, const char* ns, const char* name) {
    return node && node->type == XML_ELEMENT_NODE && node->ns && node->ns->href &&
           std::strcmp(reinterpret_cast<const char*>(node->ns->href), ns) == 0 &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// The concatenated text of node and all its descendants. The libxml buffer is freed here, and a
// null result becomes an empty string.
std::string content(const xmlNode* node) {
    xmlChar* text = xmlNodeGetContent(node);
    std::string result = text ? reinterpret_cast<const char*>(text) : "";
    xmlFree(text);
    return result;
}

// Strips spaces, tabs, CR and LF from both ends; text that is all blanks becomes empty.
std::string trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Reads the three characters after the first space as the code: "HTTP/1.1 207 Multi-Status" gives
// 207. No space, or a code that does not start with digits, gives 0.
int statusOf(const std::string& line) {
    // "HTTP/1.1 200 OK"
    const auto space = line.find(' ');
    if (space == std::string::npos) return 0;
    try {
        return std::stoi(line.substr(space + 1, 3));
    } catch (...) {
        return 0;
    }
}

// Only direct DAV:href children, trimmed, in document order.
std::vector<std::string> hrefsIn(const xmlNode* node) {
    std::vector<std::string> hrefs;
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (is(child, kDav, "href")) hrefs.push_back(trimmed(content(child)));
    }
    return hrefs;
}

// A repeated property overwrites the earlier one, except home sets, which accumulate. Only the
// first href of current-user-principal is kept.
void readProp(const xmlNode* prop, DavResponse& response) {
    for (const xmlNode* p = prop->children; p; p = p->next) {
        if (is(p, kDav, "getetag")) {
            response.hasEtag = true;
            response.etag = trimmed(content(p));
        } else if (is(p, kCardDav, "address-data")) {
            response.addressData = content(p);
        } else if (is(p, kDav, "resourcetype")) {
            for (const xmlNode* t = p->children; t; t = t->next) {
                if (is(t, kCardDav, "addressbook")) response.isAddressbook = true;
                if (is(t, kDav, "collection")) response.isCollection = true;
            }
        } else if (is(p, kDav, "current-user-principal")) {
            const auto hrefs = hrefsIn(p);
            if (!hrefs.empty()) response.principal = hrefs.front();
        } else if (is(p, kCardDav, "addressbook-home-set")) {
            for (const std::string& href : hrefsIn(p)) response.homeSets.push_back(href);
        }
    }
}

// Escapes the four characters that could break element text. Every use in this file places the
// result inside an element, never inside an attribute.
std::string xmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

std::string origin(const std::string& url) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos) return {};
    const auto path = url.find('/', scheme + 3);
    return path == std::string::npos ? url : url.substr(0, path);
}

// Everything from that slash on. A bare host gives "/", and text without a scheme is returned as
// it is, being taken as a path already.
std::string pathOf(const std::string& url) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    const auto path = url.find('/', scheme + 3);
    return path == std::string::npos ? "/" : url.substr(path);
}

bool samePath(const std::string& a, const std::string& b) {
    auto strip = [](std::string p) {
        while (p.size() > 1 && p.back() == '/') p.pop_back();
        return p;
    };
    return strip(pathOf(a)) == strip(pathOf(b));
}

// Always throws. 401 and 403 are reported as refused credentials, with the auth flag set only for
// 401; any other status is reported as a plain server error.
void failOn(const HttpResponse& response, const std::string& what) {
    if (response.status == 401 || response.status == 403) {
        throw DavError(what + ": the server refused the credentials (HTTP " + std::to_string(response.status) + ")",
                       response.status == 401);
    }
    throw DavError(what + ": the server answered HTTP " + std::to_string(response.status));
}

}  // namespace

std::optional<Multistatus> parseMultistatus(std::string_view xml) {
    // libxml2 takes the length as an int, so larger input is refused here rather than cut short.
    if (xml.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return std::nullopt;
    // No network, no entity expansion, libxml2's size limits kept: the document is the server's.
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc(
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "multistatus.xml", nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        xmlFreeDoc);
    if (!doc) return std::nullopt;
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    // The root must be DAV:multistatus; any other document, or text that does not parse, gives
    // nullopt.
    if (!is(root, kDav, "multistatus")) return std::nullopt;
    Multistatus result;
    for (const xmlNode* node = root->children; node; node = node->next) {
        // A sync-token among the root's children is taken; if there are several, the last one
        // wins.
        if (is(node, kDav, "sync-token")) result.syncToken = trimmed(content(node));
        if (!is(node, kDav, "response")) continue;
        DavResponse response;
        for (const xmlNode* part = node->children; part; part = part->next) {
            // Only the first href of a response is kept.
            if (is(part, kDav, "href") && response.href.empty()) response.href = trimmed(content(part));
            // A response-level status, such as the 404 of a removed card; per-property statuses
            // live inside propstat.
            if (is(part, kDav, "status")) response.status = statusOf(trimmed(content(part)));
            if (!is(part, kDav, "propstat")) continue;
            int status = 0;
            const xmlNode* prop = nullptr;
            for (const xmlNode* p = part->children; p; p = p->next) {
                if (is(p, kDav, "status")) status = statusOf(trimmed(content(p)));
                if (is(p, kDav, "prop")) prop = p;
            }
            // Properties under a non-2xx propstat are ignored, so, for example, a 404 getetag
            // leaves hasEtag false.
            if (prop && status >= 200 && status < 300) readProp(prop, response);
        }
        // Every response is kept, even a failed or empty one; callers filter by status and flags.
        result.responses.push_back(std::move(response));
    }
    return result;
}

std::string DavClient::resolve(const std::string& base, const std::string& href) {
    // A server naming another host gets its path on the server the user named: the credentials
    // go nowhere else.
    if (href.find("://") != std::string::npos) return origin(base) + pathOf(href);
    // A root-relative href is appended to base's origin.
    if (href.starts_with("/")) return origin(base) + href;
    std::string dir = base.substr(0, base.rfind('/') + 1);
    return dir + href;
}

HttpResponse DavClient::send(const std::string& method, const std::string& url, const std::vector<std::string>& headers,
                             const std::string& body) {
    // Only HttpError is translated; other exceptions pass through unchanged.
    try {
        return http_.request(method, url, headers, body);
    } catch (const HttpError& e) {
        throw DavError(std::string("cannot reach the server: ") + e.what());
    }
}

// The HTTP status is written to *status before any check, so callers can report it even when
// nullopt comes back.
std::optional<Multistatus> DavClient::propfind(const std::string& url, int depth, const std::string& props, long* status) {
    const std::string body = std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n") +
                             "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\"><d:prop>" + props +
                             "</d:prop></d:propfind>";
    const HttpResponse response = send("PROPFIND", url,
                                       {"Depth: " + std::to_string(depth), "Content-Type: application/xml; charset=utf-8"},
                                       body);
    *status = response.status;
    // Only 401 throws here. Every other non-207 answer, 403 included, returns nullopt and leaves
    // the decision to the caller.
    if (response.status == 401) failOn(response, "PROPFIND " + withoutCredentials(url));
    if (response.status != 207) return std::nullopt;
    // A 207 whose body is not a multistatus also gives nullopt.
    return parseMultistatus(response.body);
}

// Tries, in order: the URL itself, then the server's /.well-known/carddav when nothing pointed
// onward, then the principal's home set, then a depth-1 listing of each home. The first address
// book found is returned.
std::string DavClient::discover(const std::string& url) {
    const std::string props = "<d:resourcetype/><d:current-user-principal/><c:addressbook-home-set/>";
    long status = 0;
    auto first = propfind(url, 0, props, &status);
    // Some servers answer a missing resource with a multistatus holding its 404.
    if (first && !first->responses.empty() &&
        std::all_of(first->responses.begin(), first->responses.end(), [](const DavResponse& r) { return r.status >= 400; })) {
        // Such an answer is treated like a failed PROPFIND, and the first response's status is
        // carried into the error path below.
        status = first->responses.front().status;
        first.reset();
    }
    std::string principal;
    std::vector<std::string> homes;
    if (first) {
        for (const DavResponse& r : first->responses) {
            // The URL names an address book itself; the result gets a trailing slash.
            if (r.isAddressbook) return url.ends_with("/") ? url : url + "/";
            if (!r.principal.empty() && principal.empty()) principal = r.principal;
            for (const std::string& home : r.homeSets) homes.push_back(home);
        }
    }
    // A failed PROPFIND on anything but the server root is final. Only the root goes on to the
    // well-known location.
    if (!first && pathOf(url) != "/") {
        if (status == 401 || status == 403) failOn(HttpResponse{status, {}, {}, {}, {}}, "PROPFIND " + withoutCredentials(url));
        throw DavError("no address book at " + withoutCredentials(url) + " (HTTP " + std::to_string(status) + ")");
    }
    // Nothing in the first answer pointed further, whether it was the root or an answer with no
    // principal and no home set.
    if (homes.empty() && principal.empty()) {
        // A server's root: the well-known location leads to the principal.
        auto known = propfind(origin(url) + "/.well-known/carddav", 0, props, &status);
        if (known) {
            for (const DavResponse& r : known->responses) {
                // The well-known location may itself be the address book; its href is returned as
                // resolved, with no slash added.
                if (r.isAddressbook) return resolve(url, r.href);
                if (!r.principal.empty() && principal.empty()) principal = r.principal;
                for (const std::string& home : r.homeSets) homes.push_back(home);
            }
        }
    }
    // A principal without home sets is asked for its addressbook-home-set.
    if (homes.empty() && !principal.empty()) {
        auto found = propfind(resolve(url, principal), 0, "<c:addressbook-home-set/>", &status);
        if (found) {
            for (const DavResponse& r : found->responses) {
                for (const std::string& home : r.homeSets) homes.push_back(home);
            }
        }
    }
    // With nothing else to go on, the URL itself is listed as a home set.
    if (homes.empty()) homes.push_back(url);  // a home set named directly
    std::vector<std::string> books;
    // Homes are tried in order. In the first home that lists any address book, the lexically
    // smallest href is chosen, so the same listing always gives the same pick.
    for (const std::string& home : homes) {
        const std::string homeUrl = resolve(url, home);
        auto listing = propfind(homeUrl, 1, "<d:resourcetype/>", &status);
        if (!listing) continue;
        for (const DavResponse& r : listing->responses) {
            if (r.isAddressbook) books.push_back(r.href);
        }
        if (!books.empty()) {
            std::sort(books.begin(), books.end());
            const std::string book = resolve(homeUrl, books.front());
            return book.ends_with("/") ? book : book + "/";
        }
    }
    // status holds the answer to the last PROPFIND, so a credential refusal late in the walk is
    // still reported as one.
    if (status == 401 || status == 403)
        throw DavError("the server refused the credentials (HTTP " + std::to_string(status) + ")", status == 401);
    // A failing status, or a URL that could not be read at all, reports the status when one is
    // known; otherwise the server answered but held no address book.
    if (status == 0 || status >= 400 || !first)
        throw DavError("no address book found at " + withoutCredentials(url) +
                       (status ? " (HTTP " + std::to_string(status) + ")" : std::string()));
    throw DavError("no address book found at " + withoutCredentials(url));
}

// An empty token asks the sync-collection REPORT for every card; a non-empty one asks only for
// changes since it.
Listing DavClient::list(const std::string& collection, const std::string& token) {
    const std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<d:sync-collection xmlns:d=\"DAV:\"><d:sync-token>" +
                             xmlEscaped(token) + "</d:sync-token><d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop></d:sync-collection>";
    HttpResponse response = send("REPORT", collection, {"Depth: 0", "Content-Type: application/xml; charset=utf-8"}, body);
    if (response.status == 401) failOn(response, "REPORT " + withoutCredentials(collection));
    // A refused token is retried once with an empty token; the recursive call cannot recurse again
    // because its token is empty.
    if (!token.empty() && (response.status == 403 || response.status == 409 || response.status == 412 ||
                           response.status == 400)) {
        // The token expired: list everything again.
        return list(collection, "");
    }
    Listing listing;
    if (response.status == 207) {
        auto parsed = parseMultistatus(response.body);
        if (!parsed) throw DavError("REPORT " + withoutCredentials(collection) + ": the answer is not a multistatus");
        // Only a tokenless request lists every card. With a token, present holds the changed cards
        // and removed the deleted ones.
        listing.full = token.empty();
        listing.token = parsed->syncToken;
        for (const DavResponse& r : parsed->responses) {
            // The collection itself can appear among the responses and is skipped.
            if (samePath(r.href, collection)) continue;
            // A 404 response marks a deleted card. A response with neither a 404 nor an ETag is
            // dropped.
            if (r.status == 404) {
                listing.removed.push_back(r.href);
            } else if (r.hasEtag) {
                listing.present.emplace_back(r.href, r.etag);
            }
        }
        return listing;
    }
    // Server errors other than 501 are fatal. 501, and answers the branches above did not take,
    // fall through to the PROPFIND listing.
    if (response.status >= 500 && response.status != 501) failOn(response, "REPORT " + withoutCredentials(collection));
    // No sync-collection: every card's ETag.
    long status = 0;
    auto all = propfind(collection, 1, "<d:getetag/><d:resourcetype/>", &status);
    // failOn turns the PROPFIND's status into either a credential error or a server error.
    if (!all) failOn(HttpResponse{status, {}, {}, {}, {}}, "PROPFIND " + withoutCredentials(collection));
    for (const DavResponse& r : all->responses) {
        // Sub-collections and entries without an ETag are not cards. Here full stays true and
        // token stays empty.
        if (samePath(r.href, collection) || r.isCollection || !r.hasEtag) continue;
        listing.present.emplace_back(r.href, r.etag);
    }
    return listing;
}

// Sends one multiget REPORT per batch of 250 hrefs. Results follow the server's order and may hold
// fewer cards than were asked for.
std::vector<FetchedCard> DavClient::fetch(const std::string& collection, const std::vector<std::string>& hrefs) {
    std::vector<FetchedCard> cards;
    constexpr std::size_t kBatch = 250;
    for (std::size_t start = 0; start < hrefs.size(); start += kBatch) {
        std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<c:addressbook-multiget xmlns:d=\"DAV:\" "
                           "xmlns:c=\"urn:ietf:params:xml:ns:carddav\"><d:prop><d:getetag/><c:address-data/></d:prop>";
        const std::size_t end = std::min(hrefs.size(), start + kBatch);
        for (std::size_t i = start; i < end; ++i) body += "<d:href>" + xmlEscaped(hrefs[i]) + "</d:href>";
        body += "</c:addressbook-multiget>";
        const HttpResponse response =
            send("REPORT", collection, {"Depth: 1", "Content-Type: application/xml; charset=utf-8"}, body);
        // Any non-207 answer throws, so one failed batch loses the whole fetch, earlier batches
        // included.
        if (response.status != 207) failOn(response, "REPORT " + withoutCredentials(collection));
        auto parsed = parseMultistatus(response.body);
        if (!parsed) throw DavError("REPORT " + withoutCredentials(collection) + ": the answer is not a multistatus");
        for (DavResponse& r : parsed->responses) {
            // Cards without an ETag are dropped the same way.
            if (r.status == 404 || !r.hasEtag) continue;  // gone meanwhile: the next listing says so
            cards.push_back({r.href, r.etag, std::move(r.addressData)});
        }
    }
    return cards;
}

// An empty ifMatch makes the PUT create-only with If-None-Match: *; otherwise it replaces only the
// version carrying that ETag.
PutResult DavClient::put(const std::string& url, const std::string& card, const std::string& ifMatch) {
    std::vector<std::string> headers = {"Content-Type: text/vcard; charset=utf-8"};
    headers.push_back(ifMatch.empty() ? "If-None-Match: *" : "If-Match: " + ifMatch);
    const HttpResponse response = send("PUT", url, headers, card);
    // Only 401 and 5xx throw. A 412 or other 4xx comes back in PutResult for the caller to judge
    // with ok().
    if (response.status == 401) failOn(response, "PUT " + withoutCredentials(url));
    if (response.status >= 500) failOn(response, "PUT " + withoutCredentials(url));
    return {response.status, response.etag};
}

// Without ifMatch the delete is unconditional.
long DavClient::remove(const std::string& url, const std::string& ifMatch) {
    std::vector<std::string> headers;
    if (!ifMatch.empty()) headers.push_back("If-Match: " + ifMatch);
    const HttpResponse response = send("DELETE", url, headers, "");
    if (response.status == 401) failOn(response, "DELETE " + withoutCredentials(url));
    if (response.status >= 500) failOn(response, "DELETE " + withoutCredentials(url));
    // 404 is reported as 204, so a card already removed elsewhere counts as deleted.
    return response.status == 404 ? 204 : response.status;
}

}  // namespace zsync
