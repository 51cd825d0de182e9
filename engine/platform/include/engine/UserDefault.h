#pragma once
// The persistent key-value store (user defaults): integers, strings, booleans and floats
// by key, in one JSON file in the writable directory.
//
// Every change is written through at once, atomically (temporary file, fsync, rename), so
// a crash never leaves a half-written store and a value that was set survives even when
// nobody flushes. `flush` writes again whatever a failed write left pending. A store file
// that cannot be read or parsed is renamed to "<file>.corrupt-<seconds>" with a log line
// and the store starts empty. Main thread only.
#include "engine/Value.h"

#include <string>

namespace engine {

class UserDefault final {
public:
    /// The store, loaded on first use from getWritablePath() + kFileName.
    static UserDefault* getInstance();
    /// Drops the instance; the next getInstance reads the file again (tests, restarts).
    static void destroyInstance();

    static constexpr const char* kFileName = "UserDefault.json";

    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    int64_t getInt64ForKey(const std::string& key, int64_t defaultValue = 0) const;
    std::string getStringForKey(const std::string& key,
                                const std::string& defaultValue = std::string()) const;
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0) const;

    void setIntegerForKey(const std::string& key, int value);
    void setInt64ForKey(const std::string& key, int64_t value);
    void setStringForKey(const std::string& key, const std::string& value);
    void setBoolForKey(const std::string& key, bool value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);

    bool hasKey(const std::string& key) const;
    /// Every value held, by key.
    const ValueMap& getValues() const { return _values; }
    void deleteValueForKey(const std::string& key);

    /// Writes the store if a change has not reached the disk yet. False when writing fails.
    bool flush();
    const std::string& getFilePath() const { return _path; }

private:
    explicit UserDefault(std::string path);
    void load();
    void set(const std::string& key, Value value);
    bool write();

    std::string _path;
    ValueMap _values;
    bool _dirty = false;
};

} // namespace engine
