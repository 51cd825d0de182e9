/*
 * Pairs each Java method name with its JNI descriptor as compile-time constants, so that a call
 * need not spell out either. A JNI lookup needs both to match the Java declaration exactly, so a
 * changed parameter or return type there means a changed signature here. The constants are inline,
 * which lets many source files include them and share one object. kAll repeats them by hand, so a
 * new constant must be added there as well to be seen by code that walks the list.
 */
#pragma once
// The activity's static methods that the native side calls, each by its name and JNI
// signature: the one list the bridges call through, the desktop activity registers and
// the tests check.
namespace NativeExt {

struct ActivityMethod {
    const char* name;
    const char* signature;
};

namespace ActivityMethods {

inline constexpr ActivityMethod kShowAdstirVideo{"showAdstirVideo", "()V"};
inline constexpr ActivityMethod kShowImobileNative{"showImobileNative", "()V"};
inline constexpr ActivityMethod kHideImobileNative{"hideImobileNative", "()V"};
// The descriptor lists the parameter types in brackets and then the return type: here three
// strings, and V for void. An object type is written as L, the class path with slashes, and a
// semicolon, which is needed even before the closing bracket.
inline constexpr ActivityMethod kImobileRegisterSpotInline{
    "imobileRegisterSpotInline", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"};
inline constexpr ActivityMethod kImobileRegisterSpotFullScreen{
    "imobileRegisterSpotFullScreen", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"};
inline constexpr ActivityMethod kImobileShow{"imobileShow", "(Ljava/lang/String;)V"};
// A string, three ints (I) and a boolean (Z), with no separators between the one-letter types.
inline constexpr ActivityMethod kImobileShowAt{"imobileShowAt", "(Ljava/lang/String;IIIZ)V"};
inline constexpr ActivityMethod kOnLaunchBrowser{"onLaunchBrowser", "(Ljava/lang/String;)V"};
inline constexpr ActivityMethod kInitTextField{"initTextField", "(FFFFLjava/lang/String;)V"};
inline constexpr ActivityMethod kSetTextFieldVisible{"setTextFieldVisible", "(Z)V"};
inline constexpr ActivityMethod kSetTextFieldString{"setTextFieldString", "(Ljava/lang/String;)V"};
inline constexpr ActivityMethod kGetTextFieldString{"getTextFieldString", "()Ljava/lang/String;"};
inline constexpr ActivityMethod kDeleteKeyboard{"deleteKeyboard", "()V"};
inline constexpr ActivityMethod kIsInstalledApp{"isInstalledApp", "(Ljava/lang/String;)Z"};
inline constexpr ActivityMethod kSendEvent{
    "sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"};
inline constexpr ActivityMethod kShowMsg{"showMsg", "(Ljava/lang/String;)V"};
inline constexpr ActivityMethod kGetVerString{"getVerString", "()Ljava/lang/String;"};
inline constexpr ActivityMethod kPresentRanking{"presentRanking", "(Ljava/lang/String;)V"};
// J is Java's 64-bit long, which fits the int64_t score of RankingManager; L already marks an
// object type.
inline constexpr ActivityMethod kSendRanking{"sendRanking", "(Ljava/lang/String;J)V"};
inline constexpr ActivityMethod kGetRankingList{"getRankingList", "()V"};
inline constexpr ActivityMethod kOnInitNotification{"onInitNotification", "()V"};
// A float, a string and an int. JNI's variadic calls do not check arguments against the signature,
// so the caller must pass them in this order and with these types.
inline constexpr ActivityMethod kOnRegisterNotificationOnce{"onRegisterNotificationOnce",
                                                            "(FLjava/lang/String;I)V"};
inline constexpr ActivityMethod kOnCancelAll{"onCancelAll", "(I)V"};
inline constexpr ActivityMethod kOnShareFacebook{"onShareFacebook",
                                                 "(Ljava/lang/String;Ljava/lang/String;)V"};
inline constexpr ActivityMethod kOnShareTwitter{"onShareTwitter",
                                                "(Ljava/lang/String;Ljava/lang/String;)V"};
inline constexpr ActivityMethod kOnSaveImageToPhotos{"onSaveImageToPhotos",
                                                     "(Ljava/lang/String;)V"};

/// Every method above.
inline constexpr ActivityMethod kAll[] = {
    kShowAdstirVideo,
    kShowImobileNative,
    kHideImobileNative,
    kImobileRegisterSpotInline,
    kImobileRegisterSpotFullScreen,
    kImobileShow,
    kImobileShowAt,
    kOnLaunchBrowser,
    kInitTextField,
    kSetTextFieldVisible,
    kSetTextFieldString,
    kGetTextFieldString,
    kDeleteKeyboard,
    kIsInstalledApp,
    kSendEvent,
    kShowMsg,
    kGetVerString,
    kPresentRanking,
    kSendRanking,
    kGetRankingList,
    kOnInitNotification,
    kOnRegisterNotificationOnce,
    kOnCancelAll,
    kOnShareFacebook,
    kOnShareTwitter,
    kOnSaveImageToPhotos,
};

} // namespace ActivityMethods
} // namespace NativeExt
