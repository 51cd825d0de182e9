#pragma once
// The native side of the i-mobile ad SDK: ad spots are registered once per run (an inline
// banner spot and full-screen interstitial spots), then shown by spot id. Like every other
// platform service it reaches the SDK through the host activity's static methods; a host
// without them ignores the calls.
#include <string>

namespace NativeExt {

class ImobileSdkAds final {
public:
    /// Registers a banner spot.
    static void registerSpotInline(const std::string& publisherId, const std::string& mediaId,
                                   const std::string& spotId);
    /// Registers an interstitial spot.
    static void registerSpotFullScreen(const std::string& publisherId, const std::string& mediaId,
                                       const std::string& spotId);
    /// Shows a registered interstitial spot.
    static void show(const std::string& spotId);
    /// Shows a registered banner spot at a position (ad type, horizontal and vertical
    /// position, and whether the SDK may fit its size to the screen).
    static void show(const std::string& spotId, int adType, int horizontal, int vertical,
                     bool sizeAdjust);
};

} // namespace NativeExt
