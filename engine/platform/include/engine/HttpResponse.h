#pragma once
// The answer to an HttpRequest, handed to its callback on the main thread.
//
// Succeeded means the transfer finished and, for http and https, the server answered with
// a 2xx code; a 404 page is a failure (with its code and body kept). On failure the error
// text says why (refused, timed out, HTTP 404, ...).
#include "engine/HttpRequest.h"
#include "engine/Ref.h"

#include <string>

namespace engine {

class HttpResponse final : public Ref {
public:
    /// Holds a reference to the request.
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return _request; }
    bool isSucceed() const { return _succeeded; }
    /// The HTTP status (0 when no answer came, and for file URLs).
    long getResponseCode() const { return _responseCode; }
    /// The body as received (bytes).
    const std::string& getResponseData() const { return _data; }
    const std::string& getErrorBuffer() const { return _error; }

    void setSucceed(bool succeeded) { _succeeded = succeeded; }
    void setResponseCode(long code) { _responseCode = code; }
    void setResponseData(std::string data) { _data = std::move(data); }
    void setErrorBuffer(std::string error) { _error = std::move(error); }

private:
    HttpRequest* _request;
    bool _succeeded = false;
    long _responseCode = 0;
    std::string _data;
    std::string _error;
};

} // namespace engine
