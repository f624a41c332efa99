#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <strings.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small HTTP server for tests and benchmarks, on 127.0.0.1 only, one request per connection.
// The handler answers each request with raw bytes, so tests can send malformed or cut-short
// replies, pause between parts or reset the connection. Requests are bounded: headers up to
// 64 KB, bodies up to 16 MB, 10 seconds without a byte ends the connection.
struct LocalHttpRequest
{
    std::string method;
    std::string target;
    std::string headerText; // the header lines as received, CR LF included
    std::string body;

    // The first header of that name (ASCII case ignored), or "" when absent.
    std::string Header(const std::string& name) const
    {
        size_t at = headerText.find("\r\n");
        while (at != std::string::npos && at + 2 < headerText.size())
        {
            const size_t start = at + 2;
            const size_t end = headerText.find("\r\n", start);
            const std::string line = headerText.substr(start, end - start);
            const size_t colon = line.find(':');
            if (colon == name.size() && strncasecmp(line.c_str(), name.c_str(), colon) == 0)
            {
                size_t valueStart = colon + 1;
                while (valueStart < line.size() && line[valueStart] == ' ')
                    ++valueStart;
                return line.substr(valueStart);
            }
            at = end;
        }
        return "";
    }
    bool HasHeader(const std::string& name) const
    {
        const std::string lowered = "\r\n" + name + ":";
        std::string text = headerText;
        for (char& c : text)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        std::string key = lowered;
        for (char& c : key)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return text.find(key) != std::string::npos;
    }
};

struct LocalHttpReply
{
    struct Part
    {
        std::string bytes;
        int delayAfterMs = 0;
    };
    std::vector<Part> parts;
    bool reset = false; // end with a connection reset instead of an orderly close

    // A complete response with Content-Length and "Connection: close".
    static LocalHttpReply Make(int status, const std::string& reason, const std::string& body,
        const std::string& extraHeaders = "")
    {
        LocalHttpReply reply;
        reply.parts.push_back({"HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n" + extraHeaders
            + "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body});
        return reply;
    }
    static LocalHttpReply Raw(const std::string& bytes)
    {
        LocalHttpReply reply;
        reply.parts.push_back({bytes});
        return reply;
    }
};

class LocalHttpServer
{
public:
    using Handler = std::function<LocalHttpReply(const LocalHttpRequest&)>;

    explicit LocalHttpServer(Handler handler) : m_Handler(std::move(handler))
    {
        m_Listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        if (m_Listener < 0 || bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
            || listen(m_Listener, 64) != 0)
        {
            std::perror("LocalHttpServer");
            std::abort();
        }
        socklen_t length = sizeof(address);
        getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_Port = ntohs(address.sin_port);
        m_Acceptor = std::thread([this] { AcceptLoop(); });
    }

    ~LocalHttpServer()
    {
        m_Stop.store(true);
        m_Acceptor.join();
        close(m_Listener);
        std::vector<std::thread> workers;
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            workers.swap(m_Workers);
        }
        for (std::thread& worker : workers)
            worker.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_Port) + path; }
    int Port() const { return m_Port; }

    std::vector<LocalHttpRequest> Requests() const
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Requests;
    }

private:
    static constexpr size_t kMaxHeaderBytes = 64 * 1024;
    static constexpr size_t kMaxBodyBytes = 16 * 1024 * 1024;

    void AcceptLoop()
    {
        while (!m_Stop.load())
        {
            pollfd waiting {m_Listener, POLLIN, 0};
            if (poll(&waiting, 1, 20) <= 0)
                continue;
            const int client = accept4(m_Listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            timeval timeout {10, 0};
            setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
            setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
            std::lock_guard<std::mutex> lock(m_Lock);
            m_Workers.emplace_back([this, client] { Serve(client); });
        }
    }

    bool ReadRequest(int client, LocalHttpRequest& request)
    {
        std::string data;
        char buffer[16384];
        size_t headerEnd;
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos)
        {
            if (data.size() > kMaxHeaderBytes)
                return false;
            const ssize_t got = recv(client, buffer, sizeof(buffer), 0);
            if (got <= 0)
                return false;
            data.append(buffer, size_t(got));
        }
        const size_t lineEnd = data.find("\r\n");
        const std::string requestLine = data.substr(0, lineEnd);
        const size_t firstSpace = requestLine.find(' ');
        const size_t secondSpace = requestLine.find(' ', firstSpace + 1);
        request.method = requestLine.substr(0, firstSpace);
        request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        request.headerText = data.substr(lineEnd, headerEnd - lineEnd + 2);
        const size_t length = std::strtoull(request.Header("Content-Length").c_str(), nullptr, 10);
        if (length > kMaxBodyBytes)
            return false;
        request.body = data.substr(headerEnd + 4);
        while (request.body.size() < length)
        {
            const ssize_t got = recv(client, buffer, sizeof(buffer), 0);
            if (got <= 0)
                return false;
            request.body.append(buffer, size_t(got));
        }
        return true;
    }

    void Serve(int client)
    {
        LocalHttpRequest request;
        if (ReadRequest(client, request))
        {
            {
                std::lock_guard<std::mutex> lock(m_Lock);
                m_Requests.push_back(request);
            }
            const LocalHttpReply reply = m_Handler(request);
            bool open = true;
            for (const LocalHttpReply::Part& part : reply.parts)
            {
                size_t sent = 0;
                while (open && sent < part.bytes.size())
                {
                    const ssize_t wrote = send(client, part.bytes.data() + sent, part.bytes.size() - sent, MSG_NOSIGNAL);
                    if (wrote <= 0)
                        open = false;
                    else
                        sent += size_t(wrote);
                }
                if (open && part.delayAfterMs > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(part.delayAfterMs));
            }
            if (reply.reset)
            {
                linger hard {1, 0};
                setsockopt(client, SOL_SOCKET, SO_LINGER, &hard, sizeof(hard));
            }
            else
            {
                shutdown(client, SHUT_WR);
                // Let the client read to the end before the socket goes.
                char sink[4096];
                while (recv(client, sink, sizeof(sink), 0) > 0)
                {
                }
            }
        }
        close(client);
    }

    Handler m_Handler;
    int m_Listener = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stop {false};
    std::thread m_Acceptor;
    mutable std::mutex m_Lock; // m_Workers, m_Requests
    std::vector<std::thread> m_Workers;
    std::vector<LocalHttpRequest> m_Requests;
};
