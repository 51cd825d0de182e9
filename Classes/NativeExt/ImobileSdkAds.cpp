/*
 * Forwards ad spot registration and display to the host activity and keeps no record of which
 * spots were registered.
 */
#include "NativeExt/ImobileSdkAds.h"

#include "NativeExt/AppActivity.h"

namespace NativeExt {

void ImobileSdkAds::registerSpotInline(const std::string& publisherId, const std::string& mediaId,
                                       const std::string& spotId) {
    // Three strings in a row: a swapped pair would still compile, so the order publisher, media,
    // spot has to be kept by hand.
    AppActivity::callVoid(ActivityMethods::kImobileRegisterSpotInline, publisherId, mediaId,
                          spotId);
}

void ImobileSdkAds::registerSpotFullScreen(const std::string& publisherId,
                                           const std::string& mediaId, const std::string& spotId) {
    AppActivity::callVoid(ActivityMethods::kImobileRegisterSpotFullScreen, publisherId, mediaId,
                          spotId);
}

void ImobileSdkAds::show(const std::string& spotId) {
    AppActivity::callVoid(ActivityMethods::kImobileShow, spotId);
}

void ImobileSdkAds::show(const std::string& spotId, int adType, int horizontal, int vertical,
                         bool sizeAdjust) {
    // A different activity method from the one behind the one-argument overload, which passes the
    // spot id alone.
    AppActivity::callVoid(ActivityMethods::kImobileShowAt, spotId, adType, horizontal, vertical,
                          sizeAdjust);
}

} // namespace NativeExt
