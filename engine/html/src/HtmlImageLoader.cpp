/*
 * Fetches a page's pictures over HTTP and keeps one entry per address, which also serves as the
 * record that the address was asked for. A request puts an entry in the map and sends; the answer
 * comes back through the response callback to the arrival step, which decodes it into a texture
 * and notifies the owner. Refused and failed addresses keep an empty entry, so they are not tried
 * again until the map is cleared.
 */
#include "HtmlImageLoader.h"

#include <algorithm>
#include <cctype>

#include "engine/HttpClient.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"

namespace engine {
namespace {

bool isWebAddress(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return head.compare(0, 7, "http://") == 0 || head.compare(0, 8, "https://") == 0;
}

} // namespace

HtmlImageLoader::HtmlImageLoader(std::function<void()> arrived) : _arrived(std::move(arrived)) {}

HtmlImageLoader::~HtmlImageLoader() {
    clear();
}

void HtmlImageLoader::clear() {
    // The callbacks capture this loader, and erasing an entry only drops the loader's own
    // reference to the request, so detaching comes first.
    for (auto& kv : _entries)
        if (kv.second.request)
            kv.second.request->detachResponseCallback();
    _entries.clear();
}

size_t HtmlImageLoader::getPendingCount() const {
    return static_cast<size_t>(std::count_if(_entries.begin(), _entries.end(),
                                             [](const auto& kv) { return kv.second.request; }));
}

// The entry keeps the reference; a caller that needs the texture beyond clear() must retain it.
Texture2D* HtmlImageLoader::find(const std::string& url) const {
    auto it = _entries.find(url);
    return it == _entries.end() ? nullptr : it->second.texture.get();
}

void HtmlImageLoader::request(const std::string& url) {
    if (url.empty() || _entries.count(url))
        return;
    if (!isWebAddress(url)) {
        log("HtmlPage: picture not fetched (not an http or https address): %.80s", url.c_str());
        _entries[url]; // asked for once, never fetched
        return;
    }
    // Refused and failed addresses count too: with 64 entries of any kind, the next new address
    // gets only an empty one.
    if (_entries.size() >= kMaxImages) {
        log("HtmlPage: more than %zu pictures on the page; %.80s is not shown", kMaxImages,
            url.c_str());
        _entries[url];
        return;
    }
    auto* request = new (std::nothrow) HttpRequest();
    if (!request)
        return;
    RefPtr<HttpRequest> held(request);
    request->release(); // held owns it now
    request->setRequestType(HttpRequest::kType::kGet);
    request->setUrl(url);
    request->setTag("HtmlPage picture");
    // The loader detaches its requests when it is cleared or dies, so the callback never
    // runs on a loader that has gone.
    request->setResponseCallback([this, url](HttpClient*, HttpResponse* response) {
        if (!response)
            arrive(url, false, "", "no answer");
        else if (!response->isSucceed())
            arrive(url, false, "", response->getErrorBuffer());
        else
            arrive(url, true, response->getResponseData(), "");
    });
    // Stored before sending, because arrive ignores an answer whose address has no entry.
    _entries[url].request = held;
    HttpClient::getInstance()->send(request);
}

void HtmlImageLoader::arrive(const std::string& url, bool ok, const std::string& body,
                             const std::string& why) {
    auto it = _entries.find(url);
    if (it == _entries.end())
        return;
    // Done for every outcome, so getPendingCount stops counting this picture even when it fails
    // below.
    it->second.request.reset();
    if (!ok) {
        log("HtmlPage: picture %.80s could not be fetched: %s", url.c_str(), why.c_str());
        return;
    }
    if (body.size() > kMaxBytes) {
        log("HtmlPage: picture %.80s is larger than %zu bytes, not shown", url.c_str(), kMaxBytes);
        return;
    }
    RefPtr<Image> image(new Image());
    image->release();
    RefPtr<Texture2D> texture(new Texture2D());
    texture->release();
    if (!image->initWithImageData(body) || !texture->initWithImage(image.get())) {
        log("HtmlPage: picture %.80s is not a PNG or JPEG picture", url.c_str());
        return;
    }
    // Set before the callback runs, so find already returns the picture during the new layout.
    it->second.texture = texture;
    if (_arrived) {
        auto arrived = _arrived; // the page may lay itself out and ask for more
        arrived();
    }
}

} // namespace engine
