#include "NativeExt/ImobileSdkAds.h"

#include "NativeExt/AppActivity.h"

namespace NativeExt {

void ImobileSdkAds::registerSpotInline(const std::string& publisherId, const std::string& mediaId,
                                       const std::string& spotId) {
    AppActivity::callVoid("imobileRegisterSpotInline",
                          "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", publisherId,
                          mediaId, spotId);
}

void ImobileSdkAds::registerSpotFullScreen(const std::string& publisherId,
                                           const std::string& mediaId, const std::string& spotId) {
    AppActivity::callVoid("imobileRegisterSpotFullScreen",
                          "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", publisherId,
                          mediaId, spotId);
}

void ImobileSdkAds::show(const std::string& spotId) {
    AppActivity::callVoid("imobileShow", "(Ljava/lang/String;)V", spotId);
}

void ImobileSdkAds::show(const std::string& spotId, int adType, int horizontal, int vertical,
                         bool sizeAdjust) {
    AppActivity::callVoid("imobileShowAt", "(Ljava/lang/String;IIIZ)V", spotId, adType, horizontal,
                          vertical, sizeAdjust);
}

} // namespace NativeExt
