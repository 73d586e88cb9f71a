#pragma once

namespace tvx {

// The maker's web address that the skinned controls publish as their Homepage. The .example
// domain is reserved, so nothing real is ever reached through it.
inline constexpr const char* MakerHomepage = "https://www.xolt.example/";

} // namespace tvx
