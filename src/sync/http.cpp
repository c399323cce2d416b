/*
 * Wraps one libcurl easy handle, reused across calls. Each request resets it, sets TLS checks,
 * redirects, timeouts, optional Basic credentials, method and body. Two callbacks collect the body
 * and the final response's ETag and Content-Type. A failed transfer becomes an HttpError whose URL
 * has any user:password part removed.
 */
#include "sync/http.h"

#include <curl/curl.h>

#include <cctype>
#include <mutex>

namespace zsync {
namespace {

// Appends each chunk to the std::string given as WRITEDATA. Returning the full byte count tells
// libcurl every byte was taken; any other value would abort the transfer.
std::size_t collectBody(char* data, std::size_t size, std::size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

struct Headers {
    std::string etag;
    std::string contentType;
};

// Also removes the CR LF that ends each header line libcurl passes in.
std::string trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    return text.substr(start);
}

// Called once per header line of every response, including intermediate ones during redirects.
// Names are compared case-insensitively, and values keep what the server sent, so an ETag keeps
// its quotes.
std::size_t collectHeader(char* data, std::size_t size, std::size_t count, void* target) {
    auto* headers = static_cast<Headers*>(target);
    const std::string line(data, size * count);
    const auto colon = line.find(':');
    if (line.starts_with("HTTP/")) *headers = {};  // a new response after a redirect
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name == "etag") headers->etag = trimmed(line.substr(colon + 1));
        if (name == "content-type") headers->contentType = trimmed(line.substr(colon + 1));
    }
    return size * count;
}

}  // namespace

std::string withoutCredentials(const std::string& url) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    const auto hostEnd = url.find_first_of("/?#", scheme + 3);
    const auto at = url.rfind('@', hostEnd == std::string::npos ? url.size() : hostEnd);
    if (at == std::string::npos || at < scheme) return url;
    return url.substr(0, scheme + 3) + url.substr(at + 1);
}

// Global libcurl setup runs once per process, before the first handle. A failed handle throws, so
// request can rely on handle_ being set.
Http::Http(Credentials credentials) : credentials_(std::move(credentials)) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    handle_ = curl_easy_init();
    if (!handle_) throw HttpError("cannot start the HTTP client");
}

Http::~Http() {
    if (handle_) curl_easy_cleanup(static_cast<CURL*>(handle_));
    // The password does not outlive the client in its memory.
    for (char& c : credentials_.password) c = 0;
}

HttpResponse Http::request(const std::string& method, const std::string& url, const std::vector<std::string>& headers,
                           const std::string& body) {
    CURL* curl = static_cast<CURL*>(handle_);
    // Clears every option from the previous call, so a body, custom method or credentials never
    // carry over into the next request.
    curl_easy_reset(curl);
    ++requests_;
    HttpResponse response;
    Headers received;
    char error[CURL_ERROR_SIZE] = {};
    curl_slist* list = nullptr;
    for (const std::string& header : headers) list = curl_slist_append(list, header.c_str());
    // An empty "Expect:" header stops libcurl from sending Expect: 100-continue and waiting before
    // it uploads a body.
    list = curl_slist_append(list, "Expect:");

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    // A redirected PROPFIND or REPORT keeps its method and body.
    curl_easy_setopt(curl, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    // A server that stops answering mid-way is given up on rather than waited for forever.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, collectHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &received);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "zabtool");
    if (credentials_.given) {
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(curl, CURLOPT_USERNAME, credentials_.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, credentials_.password.c_str());
    }
    if (method == "GET") {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
        // A PUT always gets a body, so an empty one still goes out with length zero.
        if (!body.empty() || method == "PUT") {
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        }
    }
    const CURLcode code = curl_easy_perform(curl);
    // Freed before the status check, so the throwing path releases the list too. The error buffer
    // is filled only on failure, hence the fallback text.
    curl_slist_free_all(list);
    if (code != CURLE_OK) {
        throw HttpError(withoutCredentials(url) + ": " + (error[0] ? std::string(error) : curl_easy_strerror(code)));
    }
    // Any HTTP status, including 4xx and 5xx, is returned for the caller to judge.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    char* effective = nullptr;
    curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective);
    if (effective) response.effectiveUrl = effective;
    response.etag = received.etag;
    response.contentType = received.contentType;
    return response;
}

}  // namespace zsync
