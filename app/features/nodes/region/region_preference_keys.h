/*
 * Names the three preference entries that together hold the stored region selection.
 */
#pragma once

namespace app::region_keys {

inline constexpr const char* kSelectedUid = "selected_region_uid";
inline constexpr const char* kSelectedIsAuto = "selected_region_is_auto";
inline constexpr const char* kSelectedJson = "selected_region_json";

}  // namespace app::region_keys
