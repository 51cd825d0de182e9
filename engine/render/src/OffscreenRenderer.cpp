/*
 * Builds a render target, then a renderer that draws into its surface.
 */
#include "engine/OffscreenRenderer.h"

namespace engine {

OffscreenRenderer::OffscreenRenderer(int width, int height)
    : _target(width, height), _renderer(_target.getSdlRenderer(), _target.getSdlSurface()) {}

} // namespace engine
