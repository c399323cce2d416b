#pragma once
// A loopback HTTP proxy in front of a test server that injects faults: an error status instead of
// the Nth request's answer, an answer cut after N bytes, or a hook run before the Nth request is
// passed on (to change a card behind the client's back). One request per connection: it asks the
// server to close after each answer, so an answer ends where the server's stream ends.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace synctest {

class FaultProxy {
public:
    struct Fault {
        int request = 0;          // from 1; 0 never
        int status = 0;           // answer this instead of passing the request on
        long cutAfter = -1;       // pass the request on, but close after this many bytes of the answer
        std::function<void(const std::string& request)> before;  // run before passing it on
        std::string method;       // count only requests of this method when not empty
    };

    explicit FaultProxy(int serverPort) : serverPort_(serverPort) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        ::listen(listener_, 16);
        thread_ = std::thread([this] { serve(); });
    }

    ~FaultProxy() {
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }

    int port() const { return port_; }

    void setFault(Fault fault) {
        std::lock_guard<std::mutex> lock(mutex_);
        fault_ = std::move(fault);
        counted_ = 0;
    }

    int requests() const { return total_; }

private:
    static bool sendAll(int fd, const char* data, std::size_t size) {
        while (size > 0) {
            const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
            if (n <= 0) return false;
            data += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }

    // The whole request: headers and a Content-Length body.
    static bool readRequest(int fd, std::string& request) {
        char buffer[8192];
        std::size_t headerEnd = std::string::npos;
        std::size_t length = 0;
        while (true) {
            if (headerEnd == std::string::npos) {
                headerEnd = request.find("\r\n\r\n");
                if (headerEnd != std::string::npos) {
                    std::string lower = request.substr(0, headerEnd);
                    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                    const auto at = lower.find("\r\ncontent-length:");
                    if (at != std::string::npos) length = std::stoul(lower.substr(at + 17));
                }
            }
            if (headerEnd != std::string::npos && request.size() >= headerEnd + 4 + length) return true;
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            request.append(buffer, static_cast<std::size_t>(n));
        }
    }

    // The request with "Connection: close" in place of whatever it asked for.
    static std::string closing(const std::string& request) {
        const std::size_t headerEnd = request.find("\r\n\r\n");
        std::string head = request.substr(0, headerEnd);
        std::string out;
        std::size_t start = 0;
        while (start <= head.size()) {
            std::size_t end = head.find("\r\n", start);
            if (end == std::string::npos) end = head.size();
            std::string line = head.substr(start, end - start);
            std::string lower = line;
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (!lower.starts_with("connection:") && !lower.starts_with("keep-alive:")) out += line + "\r\n";
            start = end + 2;
        }
        return out + "Connection: close\r\n\r\n" + request.substr(headerEnd + 4);
    }

    void handle(int client) {
        std::string request;
        if (!readRequest(client, request)) return;
        ++total_;
        Fault fault;
        bool hit = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (fault_.method.empty() || request.starts_with(fault_.method + " ")) {
                ++counted_;
                hit = fault_.request != 0 && counted_ == fault_.request;
            }
            if (hit) fault = fault_;
        }
        if (hit && fault.status) {
            const std::string answer = "HTTP/1.1 " + std::to_string(fault.status) +
                                       " Injected\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            sendAll(client, answer.data(), answer.size());
            return;
        }
        if (hit && fault.before) fault.before(request);
        const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(serverPort_));
        if (::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(server);
            return;
        }
        const std::string forwarded = closing(request);
        if (sendAll(server, forwarded.data(), forwarded.size())) {
            long passed = 0;
            char buffer[8192];
            while (true) {
                const ssize_t n = ::recv(server, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                std::size_t give = static_cast<std::size_t>(n);
                if (hit && fault.cutAfter >= 0 && passed + n > fault.cutAfter)
                    give = static_cast<std::size_t>(fault.cutAfter - passed);
                if (give > 0 && !sendAll(client, buffer, give)) break;
                passed += static_cast<long>(give);
                if (give < static_cast<std::size_t>(n)) break;
            }
        }
        ::close(server);
    }

    void serve() {
        while (!stopping_) {
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) {
                if (stopping_) break;
                continue;
            }
            handle(client);  // one at a time: the client under test sends one request at a time
            ::close(client);
        }
    }

    int serverPort_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> total_{0};
    std::mutex mutex_;
    Fault fault_;
    int counted_ = 0;
    std::thread thread_;
};

}  // namespace synctest
