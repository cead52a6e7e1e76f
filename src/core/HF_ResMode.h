#pragma once

namespace PModule {

// The resource modes of a build; their names are MConfig::HF_ResMode_Name in this order.
enum class HF_ResMode : int { IDE = 0, Debug_Test = 1, Debug_Normal = 2, Release = 3 };

}  // namespace PModule
