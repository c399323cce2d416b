#pragma once
// A real CardDAV server (Radicale or Xandikos) on a free loopback port with a fresh folder, started
// by the test and stopped with it, and the few requests a test makes to it behind the client's
// back.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fcntl.h>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/test_files.h"
#include "sync/dav_client.h"
#include "sync/http.h"

namespace synctest {

enum class ServerKind { radicale, xandikos };

inline const char* serverName(ServerKind kind) { return kind == ServerKind::radicale ? "radicale" : "xandikos"; }

inline std::string serverBinary(ServerKind kind) {
    return kind == ServerKind::radicale ? "/usr/bin/radicale" : "/usr/bin/xandikos";
}

inline bool serverInstalled(ServerKind kind) { return ::access(serverBinary(kind).c_str(), X_OK) == 0; }

inline int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("no free port");
    }
    ::close(fd);
    return ntohs(address.sin_port);
}

inline bool accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

class DavServer {
public:
    explicit DavServer(ServerKind kind) : kind_(kind), port_(freePort()) {
        root_ = "http://127.0.0.1:" + std::to_string(port_) + "/";
        std::vector<std::string> args;
        if (kind == ServerKind::radicale) {
            filetest::writeFile(folder_.path("users"), user_ + ":" + password_ + "\n");
            filetest::writeFile(folder_.path("config"),
                                "[server]\nhosts = 127.0.0.1:" + std::to_string(port_) +
                                    "\n[auth]\ntype = htpasswd\nhtpasswd_filename = " + folder_.path("users") +
                                    "\nhtpasswd_encryption = plain\n[storage]\nfilesystem_folder = " +
                                    folder_.path("data") + "\n[logging]\nlevel = warning\n");
            args = {serverBinary(kind), "--config", folder_.path("config")};
            book_ = root_ + user_ + "/book/";
        } else {
            // Xandikos has no accounts of its own: its one principal is the user.
            args = {serverBinary(kind), "-d", folder_.path("data"), "--defaults", "-l", "127.0.0.1", "-p",
                    std::to_string(port_), "--current-user-principal", "/" + user_ + "/"};
            book_ = root_ + user_ + "/contacts/addressbook/";
        }
        const std::string log = folder_.path("server.log");
        pid_ = ::fork();
        if (pid_ == 0) {
            const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(out, 1);
            ::dup2(out, 2);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!accepts(port_)) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                throw std::runtime_error(std::string(serverName(kind)) + " ended: " + filetest::readFile(log));
            }
            if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("server did not start");
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (kind == ServerKind::radicale) {
            const auto made = request("MKCOL", book_,
                                      "<?xml version=\"1.0\"?><d:mkcol xmlns:d=\"DAV:\" "
                                      "xmlns:c=\"urn:ietf:params:xml:ns:carddav\"><d:set><d:prop><d:resourcetype>"
                                      "<d:collection/><c:addressbook/></d:resourcetype></d:prop></d:set></d:mkcol>",
                                      {"Content-Type: application/xml"});
            if (made.status != 201) throw std::runtime_error("MKCOL answered " + std::to_string(made.status));
        }
    }

    ~DavServer() { stop(); }
    DavServer(const DavServer&) = delete;
    DavServer& operator=(const DavServer&) = delete;

    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    ServerKind kind() const { return kind_; }
    bool hasAccounts() const { return kind_ == ServerKind::radicale; }
    const std::string& root() const { return root_; }
    const std::string& book() const { return book_; }
    std::string principal() const { return root_ + user_ + "/"; }
    const std::string& user() const { return user_; }
    const std::string& password() const { return password_; }
    int port() const { return port_; }

    zsync::HttpResponse request(const std::string& method, const std::string& url, const std::string& body = "",
                                const std::vector<std::string>& headers = {}) {
        zsync::Http http({hasAccounts(), user_, password_});
        return http.request(method, url, headers, body);
    }

    // Writes a card the way another client would; answers the status.
    long put(const std::string& name, const std::string& card, const std::string& ifMatch = "") {
        std::vector<std::string> headers = {"Content-Type: text/vcard; charset=utf-8"};
        if (!ifMatch.empty()) headers.push_back("If-Match: " + ifMatch);
        return request("PUT", book_ + name, card, headers).status;
    }

    long remove(const std::string& name) { return request("DELETE", book_ + name).status; }

    std::string get(const std::string& name) { return request("GET", book_ + name).body; }

    // Every card of the address book: its name (the href's last part) and ETag.
    std::map<std::string, std::string> cards() {
        const auto response = request("PROPFIND", book_,
                                      "<?xml version=\"1.0\"?><d:propfind xmlns:d=\"DAV:\"><d:prop><d:getetag/>"
                                      "<d:resourcetype/></d:prop></d:propfind>",
                                      {"Depth: 1", "Content-Type: application/xml"});
        std::map<std::string, std::string> result;
        const auto parsed = zsync::parseMultistatus(response.body);
        if (!parsed) return result;
        for (const zsync::DavResponse& r : parsed->responses) {
            if (r.isCollection || !r.hasEtag) continue;
            result[r.href.substr(r.href.rfind('/') + 1)] = r.etag;
        }
        return result;
    }

    // Every card's text, concatenated in name order.
    std::string allText() {
        std::string text;
        for (const auto& [name, etag] : cards()) text += get(name);
        return text;
    }

private:
    ServerKind kind_;
    int port_;
    filetest::TempFolder folder_;
    std::string root_;
    std::string book_;
    std::string user_ = "alice";
    std::string password_ = "s3cr3t-pass";
    pid_t pid_ = -1;
};

}  // namespace synctest
