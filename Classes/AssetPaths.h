#pragma once
// Where the asset package keeps its files: the search paths registered at launch, in the
// order a bare file name ("se_tap.mp3", "btn_tv.png") is looked up through them.
#include <string>
#include <vector>

namespace AssetPaths {

/// The 24 search paths of the game.
const std::vector<std::string>& searchPaths();
/// The short list the boot scene sets for its own loading screen.
const std::vector<std::string>& bootSearchPaths();

} // namespace AssetPaths
