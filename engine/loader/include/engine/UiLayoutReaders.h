#pragma once
// Layout-file readers of the widget types: Button, ImageView, Panel, ListView, PageView
// and ScrollView (keys in docs/layout-format.md).
namespace engine {
namespace ui {

/// Registers the widget readers with the layout loader (the loader calls it once, before
/// its first load; calling it again re-registers the same readers).
void registerUiLayoutReaders();

} // namespace ui
} // namespace engine
