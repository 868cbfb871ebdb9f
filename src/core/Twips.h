// Window sizes and positions are designed and stored in twips: 15 to a pixel at 96 dpi.
#pragma once

namespace tavo {

inline constexpr int TwipsPerPixel = 15;

} // namespace tavo
