#pragma once
// One HTTP GET for HttpClient: the URL, a tag for the caller, and the response callback.
//
// The client keeps the request alive until its answer has been handled, so the caller may
// release its own reference right after sending. Detaching the callback (from the main
// thread, any time before the answer) makes the client drop the answer when it arrives.
#include "engine/Ref.h"

#include <functional>
#include <mutex>
#include <string>

namespace engine {

class HttpClient;
class HttpResponse;

class HttpRequest final : public Ref {
public:
    enum class kType { kGet, kUnknown };
    using Callback = std::function<void(HttpClient*, HttpResponse*)>;

    HttpRequest() = default;

    void setRequestType(kType type) { _type = type; }
    kType getRequestType() const { return _type; }
    void setUrl(const std::string& url) { _url = url; }
    const std::string& getUrl() const { return _url; }
    void setTag(const std::string& tag) { _tag = tag; }
    const std::string& getTag() const { return _tag; }

    /// The function that receives the answer on the main thread (empty: none).
    void setResponseCallback(Callback callback);
    Callback getResponseCallback() const;
    /// Forgets the callback: a later answer is dropped.
    void detachResponseCallback() { setResponseCallback(nullptr); }
    bool hasResponseCallback() const;

private:
    kType _type = kType::kGet;
    std::string _url;
    std::string _tag;
    mutable std::mutex _mutex;
    Callback _callback;
};

} // namespace engine
