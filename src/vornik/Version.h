#pragma once
// The engine's version, written in this one place (VNK::VERSION,
// BundloInfo::version). A constant, so that statics of any file can be made
// from it whatever the order of their initialisation.

namespace vornik {

inline constexpr char kVersion[] = "2.5.3";

}  // namespace vornik
