#pragma once
// The CardDAV client: finds the address book, lists its cards (sync-collection, or ETags and
// multiget when the server has no sync-collection), fetches, uploads and deletes them.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sync/http.h"

namespace zsync {

// A server answer the sync cannot go on with. auth: the credentials were refused.
class DavError : public std::runtime_error {
public:
    DavError(const std::string& message, bool auth = false) : std::runtime_error(message), auth_(auth) {}
    bool auth() const { return auth_; }

private:
    bool auth_;
};

// One response of a multistatus answer, with the properties that came with status 200.
struct DavResponse {
    std::string href;
    int status = 0;  // the response's own status, 0 when it came per property
    bool hasEtag = false;
    std::string etag;
    std::string addressData;
    bool isAddressbook = false;
    bool isCollection = false;
    std::string principal;              // current-user-principal
    std::vector<std::string> homeSets;  // addressbook-home-set
};

struct Multistatus {
    std::vector<DavResponse> responses;
    std::string syncToken;
};

// nullopt for text that is no multistatus document.
std::optional<Multistatus> parseMultistatus(std::string_view xml);

struct Listing {
    bool full = true;     // present lists every card; otherwise only those changed since the token
    std::string token;    // to give next time; empty when the server keeps none
    std::vector<std::pair<std::string, std::string>> present;  // href, etag
    std::vector<std::string> removed;                            // hrefs (not full)
};

struct FetchedCard {
    std::string href;
    std::string etag;
    std::string text;
};

struct PutResult {
    long status = 0;
    std::string etag;  // empty when the server gave none
    bool ok() const { return status >= 200 && status < 300; }
};

class DavClient {
public:
    explicit DavClient(Http& http) : http_(http) {}

    // The address book's URL: url itself when it is one, otherwise found from the server or
    // principal url names.
    std::string discover(const std::string& url);

    Listing list(const std::string& collection, const std::string& token);
    std::vector<FetchedCard> fetch(const std::string& collection, const std::vector<std::string>& hrefs);
    PutResult put(const std::string& url, const std::string& card, const std::string& ifMatch);
    // The status; a card already gone counts as deleted.
    long remove(const std::string& url, const std::string& ifMatch);

    // url of href on the server of base.
    static std::string resolve(const std::string& base, const std::string& href);

private:
    HttpResponse send(const std::string& method, const std::string& url, const std::vector<std::string>& headers,
                      const std::string& body);
    std::optional<Multistatus> propfind(const std::string& url, int depth, const std::string& props, long* status);

    Http& http_;
};

}  // namespace zsync
