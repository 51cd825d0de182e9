/*
 * Keeps its request, which may be null, retained for as long as it lives.
 */
#include "engine/HttpResponse.h"

namespace engine {

HttpResponse::HttpResponse(HttpRequest* request) : _request(request) {
    if (_request)
        _request->retain();
}

HttpResponse::~HttpResponse() {
    if (_request)
        _request->release();
}

} // namespace engine
