#pragma once
// The thin HTTP fetch service: one GET through the engine's shared HTTP client, answered on
// the main thread. Used for the server-time query and the master-data downloads.
#include <functional>
#include <string>

#include <engine/HttpClient.h>

class ApiCenter {
public:
    using Completion = std::function<void(engine::HttpClient*, engine::HttpResponse*)>;

    /// The service, created on first use and kept for the process (null only when out of
    /// memory).
    static ApiCenter* getInstance();

    /// getData with time-out 0 (the connect time-out in force stays).
    virtual engine::HttpRequest* getData(const std::string& url, const Completion& completion,
                                         bool releaseAfterSend);
    /// Sends one GET. A time-out above 0 becomes the shared client's connect time-out (and
    /// stays in force for later requests); 0 keeps the one set. With releaseAfterSend the
    /// client alone keeps the request and nothing is returned; otherwise the request is
    /// returned and the caller must release it.
    virtual engine::HttpRequest* getData(const std::string& url, const Completion& completion,
                                         int timeout, bool releaseAfterSend);

    virtual ~ApiCenter() = default;

protected:
    ApiCenter() = default;

private:
    static ApiCenter* m_mySingleton;
};
