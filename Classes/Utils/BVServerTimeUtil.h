#pragma once
// Measures the offset between the server clock and the device clock. One query is live at
// a time: a new one cuts the previous one off, so only the latest caller hears an answer.
// Everything runs on the main thread.
#include <functional>
#include <string>

#include <engine/HttpClient.h>
#include <engine/Ref.h>

class BVServerTimeUtil : public engine::Ref {
public:
    using Completion = std::function<void(bool isSuccess, long diff)>;

    /// The instance, created on first use and kept for the process (null only when out of
    /// memory).
    static BVServerTimeUtil* getInstance();
    /// Deletes the instance (cutting off a query in flight) and forgets the server
    /// address set; the next getInstance makes a fresh one (tests).
    static void destroyInstance();

    /// Base address of the API server ("http://host:port"); empty: the build setting.
    static void setServerAddress(const std::string& address);
    static std::string getServerAddress();
    /// The address of the time endpoint ("/api/time" below the server address).
    static std::string getTimeUrl();

    /// Queries the server time with the given connect time-out (seconds, 0 keeps the one in
    /// force); the completion later receives (true, server - device seconds) or (false, 0).
    virtual void getDiffFromServerTime(const Completion& completion, int timeout);

protected:
    BVServerTimeUtil() = default;
    ~BVServerTimeUtil() override;

    virtual void onCompleteGetBVServerTimeUtil(engine::HttpClient* client,
                                               engine::HttpResponse* response);

private:
    static BVServerTimeUtil* _instance;
    static std::string _serverAddress;

    engine::HttpRequest* _request = nullptr; // retained while in flight
    Completion _completion;
};
