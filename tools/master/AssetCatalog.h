#pragma once
// The asset files the content names: for every column that holds a picture, layout, sprite
// sheet or sound, the path below the asset package (Resources/) that the game opens for it.
#include "ContentSet.h"
#include "Finding.h"

#include <string>
#include <vector>

namespace moravi::master {

struct AssetReference {
    std::string path; ///< below Resources/ ("csb/material/listener/listener_001.png")
    Finding where;    ///< the cell that names it (message empty)
    /// For a layout the game builds on: the nodes and animations it must have.
    std::vector<std::string> nodes;
    std::vector<std::string> animations;
};

class AssetCatalog final {
public:
    /// Every reference, in table and row order.
    static std::vector<AssetReference> collect(const ContentSet& content);
    /// The distinct paths, sorted.
    static std::vector<std::string> paths(const std::vector<AssetReference>& refs);
};

} // namespace moravi::master
