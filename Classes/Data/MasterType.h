#pragma once
// The six master kinds: each one downloadable document with its own version.

enum class kMasterType : int {
    base = 0,
    install_app = 1, // the installed-app list
    setting = 2,
    word = 3,
    talk = 4,
    story = 5,
};

inline constexpr int kMasterTypeCount = 6;
