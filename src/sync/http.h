#pragma once
// HTTP for the CardDAV client: TLS verified, redirects followed, HTTP Basic when a user is given,
// the usual proxy variables honoured (libcurl reads them).
#include <stdexcept>
#include <string>
#include <vector>

namespace zsync {

struct HttpResponse {
    long status = 0;
    std::string body;
    std::string etag;
    std::string contentType;
    std::string effectiveUrl;  // after redirects
};

// The server could not be reached or the exchange broke off. The message never holds credentials.
class HttpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Credentials {
    bool given = false;
    std::string user;
    std::string password;
};

class Http {
public:
    explicit Http(Credentials credentials);
    ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    // Throws HttpError when no answer came.
    HttpResponse request(const std::string& method, const std::string& url, const std::vector<std::string>& headers,
                         const std::string& body);

    int requests() const { return requests_; }

private:
    Credentials credentials_;
    void* handle_ = nullptr;
    int requests_ = 0;
};

// url without a "user:password@" part, for messages.
std::string withoutCredentials(const std::string& url);

}  // namespace zsync
