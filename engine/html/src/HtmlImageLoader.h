#pragma once
// Private to the html module: the pictures of one page, fetched through the engine's HTTP
// client (http and https only: a page never reads the device's files), decoded (PNG,
// JPEG) and kept as textures while the page lives. Answers arrive on the main thread; each
// picture that arrives is reported, so the page can be laid out again with its size.
#include <functional>
#include <map>
#include <string>

#include "engine/Ref.h"

namespace engine {

class HttpRequest;
class Texture2D;

class HtmlImageLoader final {
public:
    /// The most pictures one page fetches; further ones are not shown.
    static constexpr size_t kMaxImages = 64;
    /// The largest picture file fetched.
    static constexpr size_t kMaxBytes = size_t(8) << 20;

    /// `arrived` runs on the main thread after each picture that decoded.
    explicit HtmlImageLoader(std::function<void()> arrived);
    /// Drops the answers still on their way.
    ~HtmlImageLoader();
    HtmlImageLoader(const HtmlImageLoader&) = delete;
    HtmlImageLoader& operator=(const HtmlImageLoader&) = delete;

    /// Starts fetching `url` unless it was asked for before.
    void request(const std::string& url);
    /// The decoded picture, or null (not asked for, on its way, or failed).
    Texture2D* find(const std::string& url) const;
    /// Forgets every picture (a new document), dropping answers on their way.
    void clear();
    /// Pictures asked for whose answer has not come yet.
    size_t getPendingCount() const;

private:
    struct Entry {
        RefPtr<HttpRequest> request; // while on its way
        RefPtr<Texture2D> texture;   // once decoded
    };
    void arrive(const std::string& url, bool ok, const std::string& body, const std::string& why);

    std::function<void()> _arrived;
    std::map<std::string, Entry> _entries;
};

} // namespace engine
