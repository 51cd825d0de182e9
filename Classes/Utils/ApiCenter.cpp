/*
 * Sends single GET requests through the engine's shared HTTP client. The overload without a
 * time-out forwards to the full one, which builds the request, hands it to the client and settles
 * who owns it afterwards.
 */
#include "Utils/ApiCenter.h"

#include <new>

ApiCenter* ApiCenter::m_mySingleton = nullptr;

ApiCenter* ApiCenter::getInstance() {
    if (!m_mySingleton)
        m_mySingleton = new (std::nothrow) ApiCenter();
    return m_mySingleton;
}

engine::HttpRequest* ApiCenter::getData(const std::string& url, const Completion& completion,
                                        bool releaseAfterSend) {
    return getData(url, completion, 0, releaseAfterSend);
}

engine::HttpRequest* ApiCenter::getData(const std::string& url, const Completion& completion,
                                        int timeout, bool releaseAfterSend) {
    auto* request = new (std::nothrow) engine::HttpRequest();
    if (!request)
        return nullptr;
    request->setUrl(url);
    request->setRequestType(engine::HttpRequest::kType::kGet);
    request->setResponseCallback(completion);
    auto* client = engine::HttpClient::getInstance();
    if (timeout > 0)
        client->setTimeoutForConnect(timeout);
    client->send(request);
    if (releaseAfterSend) {
        // Gives up the reference that came with new; from here the request lives only as long as
        // the client keeps it, so no pointer is handed back.
        request->release();
        return nullptr;
    }
    return request;
}
