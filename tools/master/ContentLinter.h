#pragma once
// Checks a content folder against what the game needs of it: every table and column the
// game reads with its type, unique keys, complete script trees, condition texts that
// parse, tuning values the game divides by or waits on, the id conventions between
// charas, stories and grades, and (optionally) the asset files the content names.
#include "ContentSet.h"
#include "Finding.h"

#include <cstdint>
#include <string>
#include <vector>

namespace moravi::master {

class ContentLinter final {
public:
    explicit ContentLinter(const ContentSet& content) : _content(content) {}

    /// Every finding. With a non-empty `assetsDir` (the asset package, Resources/) every
    /// asset named by the content must exist below it.
    std::vector<Finding> run(const std::string& assetsDir = std::string());

private:
    void checkSchema();
    void checkNames();
    void checkValues();
    void checkKeys();
    void checkConditions();
    void checkScripts();
    void checkTuning();
    void checkCharasAndStories();
    void checkGrades();
    void checkSingleRows();
    void checkWords();
    void checkAssetList();
    void checkAssetFiles(const std::string& assetsDir);

    const ContentTable* table(const std::string& name) const { return _content.find(name); }
    int64_t integer(const ContentTable& t, size_t row, const std::string& column) const;
    double real(const ContentTable& t, size_t row, const std::string& column) const;
    void add(const ContentTable& t, size_t row, const std::string& column,
             const std::string& message);
    void addTable(const ContentTable& t, const std::string& column, const std::string& message);

    const ContentSet& _content;
    std::vector<Finding> _findings;
};

} // namespace moravi::master
