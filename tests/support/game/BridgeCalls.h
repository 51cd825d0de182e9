/*
 * Holds two constant arrays for tests to loop over: one pairs a ready-to-run bridge call with the
 * activity method and argument text expected from it, the other lists calls that return a value.
 * Each lambda carries its own fixed arguments, so whoever changes one must change the expected
 * text beside it. The arrays are inline, so the sources that include them share a single list, and
 * a call added here reaches every loop over it.
 */
#pragma once
// Every call the native bridges make to the activity, with the method it reaches and the
// arguments the activity receives: the bridges' own test checks each call, the desktop
// activity's test that each is answered.
#include "NativeExt/ActivityMethods.h"
#include "NativeExt/AdNativeBridge.h"
#include "NativeExt/CommonNativeBridge.h"
#include "NativeExt/ImobileSdkAds.h"
#include "NativeExt/LobiNativeBridge.h"
#include "NativeExt/NotificationNativeBridge.h"
#include "NativeExt/ShareNativeBridge.h"

#include <functional>

namespace bridge_calls {

// One call with its expected outcome. The values in `arguments` stand in the order the activity
// gets them, with bars only between them: a method without arguments has an empty text, and an
// empty first argument shows as a leading bar, as in "|/data/screenshot.jpg". The text has no
// types, so the number 3 and the string "3" look the same. Both pointers refer to string literals,
// which last for the whole program.
struct OutgoingCall {
    const char* name;
    std::function<void()> call;
    NativeExt::ActivityMethod method;
    const char* arguments; // as the activity receives them, joined by '|'
};

// Some entries differ on purpose between what the bridge is given and what the activity receives.
// The 42 given to sendEvent is missing from "talk|start|T001", the null given to showMsgBox,
// sendRanking and getRankingList does not appear, and cancelAll takes nothing yet sends 3. The
// score 5000000000 is above 4294967295, the largest unsigned 32-bit value, so it arrives whole
// only if each step on the way keeps 64 bits. ImobileSdkAds::show reaches kImobileShow with a spot
// alone and kImobileShowAt with the further arguments.
inline const OutgoingCall kOutgoing[] = {
    {"ShowAdstirVideo", [] { NativeExt::AdNativeBridge::showAdstirVideo(); },
     NativeExt::ActivityMethods::kShowAdstirVideo, ""},
    {"ShowImobileNative", [] { NativeExt::AdNativeBridge::showImobileNative(); },
     NativeExt::ActivityMethods::kShowImobileNative, ""},
    {"HideImobileNative", [] { NativeExt::AdNativeBridge::hideImobileNative(); },
     NativeExt::ActivityMethods::kHideImobileNative, ""},
    {"LaunchBrowser",
     [] { NativeExt::CommonNativeBridge::launchBrowser("https://example.com/?a=1&b=2"); },
     NativeExt::ActivityMethods::kOnLaunchBrowser, "https://example.com/?a=1&b=2"},
    {"InitTextField",
     [] {
         // The 80.5 would lose its half if it passed through an integer, while whole values are
         // expected without a decimal point, 20 and not 20.0. The Japanese text lies outside
         // ASCII, so its encoding has to survive the trip too.
         NativeExt::CommonNativeBridge::initTextField(20, 80.5f, 200, 150,
                                                      "タップしてテキストを入力...");
     },
     NativeExt::ActivityMethods::kInitTextField, "20|80.5|200|150|タップしてテキストを入力..."},
    {"SetTextFieldVisible", [] { NativeExt::CommonNativeBridge::setTextFieldVisible(true); },
     NativeExt::ActivityMethods::kSetTextFieldVisible, "true"},
    {"SetTextFieldString", [] { NativeExt::CommonNativeBridge::setTextFieldString("本文"); },
     NativeExt::ActivityMethods::kSetTextFieldString, "本文"},
    {"DeleteKeyboard", [] { NativeExt::CommonNativeBridge::deleteKeyboard(); },
     NativeExt::ActivityMethods::kDeleteKeyboard, ""},
    {"SendEventPassesOnlyTheThreeTexts",
     [] { NativeExt::CommonNativeBridge::sendEvent("talk", "start", "T001", 42); },
     NativeExt::ActivityMethods::kSendEvent, "talk|start|T001"},
    {"ShowMsgBox", [] { NativeExt::CommonNativeBridge::showMsgBox("通信エラー", nullptr); },
     NativeExt::ActivityMethods::kShowMsg, "通信エラー"},
    {"PresentRanking", [] { NativeExt::LobiNativeBridge::presentRanking("total-fan-count"); },
     NativeExt::ActivityMethods::kPresentRanking, "total-fan-count"},
    {"SendRankingPassesA64BitScore",
     [] { NativeExt::LobiNativeBridge::sendRanking("total-fan-count", 5000000000LL, nullptr); },
     NativeExt::ActivityMethods::kSendRanking, "total-fan-count|5000000000"},
    {"GetRankingList", [] { NativeExt::LobiNativeBridge::getRankingList(nullptr); },
     NativeExt::ActivityMethods::kGetRankingList, ""},
    {"InitNotification", [] { NativeExt::NotificationNativeBridge::initNotification(); },
     NativeExt::ActivityMethods::kOnInitNotification, ""},
    {"RegisterNotificationOnce",
     [] { NativeExt::NotificationNativeBridge::registerNotificationOnce(5400, "回復したよ", 2); },
     NativeExt::ActivityMethods::kOnRegisterNotificationOnce, "5400|回復したよ|2"},
    {"CancelAllPassesThree", [] { NativeExt::NotificationNativeBridge::cancelAll(); },
     NativeExt::ActivityMethods::kOnCancelAll, "3"},
    {"ShareFacebookRun",
     [] { NativeExt::ShareNativeBridge::shareFacebookRun("", "/data/screenshot.jpg"); },
     NativeExt::ActivityMethods::kOnShareFacebook, "|/data/screenshot.jpg"},
    {"ShareTwitterRun",
     [] { NativeExt::ShareNativeBridge::shareTwitterRun("つぶやき", "/data/screenshot.jpg"); },
     NativeExt::ActivityMethods::kOnShareTwitter, "つぶやき|/data/screenshot.jpg"},
    {"RegisterBannerSpot",
     [] { NativeExt::ImobileSdkAds::registerSpotInline("dev-publisher", "m1", "s-banner"); },
     NativeExt::ActivityMethods::kImobileRegisterSpotInline, "dev-publisher|m1|s-banner"},
    {"RegisterInterstitialSpot",
     [] { NativeExt::ImobileSdkAds::registerSpotFullScreen("dev-publisher", "m1", "s-full"); },
     NativeExt::ActivityMethods::kImobileRegisterSpotFullScreen, "dev-publisher|m1|s-full"},
    {"ShowInterstitialSpot", [] { NativeExt::ImobileSdkAds::show("s-full"); },
     NativeExt::ActivityMethods::kImobileShow, "s-full"},
    {"ShowBannerSpotAtAPosition", [] { NativeExt::ImobileSdkAds::show("s-banner", 1, 1, 0, true); },
     NativeExt::ActivityMethods::kImobileShowAt, "s-banner|1|1|0|true"},
    {"SaveImageToPhotos",
     [] { NativeExt::ShareNativeBridge::saveImageToPhotos("/data/screenshot.jpg"); },
     NativeExt::ActivityMethods::kOnSaveImageToPhotos, "/data/screenshot.jpg"},
};

/// The calls that answer with a value (the text field, the app version, installed apps).
inline const std::function<void()> kQueries[] = {
    [] { NativeExt::CommonNativeBridge::getTextFieldString(); },
    [] { NativeExt::CommonNativeBridge::getAppVersion(); },
    [] { NativeExt::CommonNativeBridge::isInstalledApp("jp.co.example"); },
};

} // namespace bridge_calls
