#pragma once
// The engine's package description, for tools and for code that reports
// the engine it runs on. Nothing in the engine reads it.

#include <string>
#include <vector>

#include "vornik/Reflect.h"

namespace vornik::utils {

struct BundloInfo {
    BundloInfo() = delete;

    static const std::string name;
    static const std::string license;
    static const std::vector<std::string> tags;
    static const std::string description;
    static const std::vector<std::string> contributors;
    static const std::string releasenote;
    /// The engine's version, VNK::VERSION.
    static const std::string version;
    static const std::string url;
    /// Tools to install, by name (no versions given).
    static const NamedValues install;
    /// Packages the engine depends on, by name (no versions given).
    static const NamedValues dependencies;
};

}  // namespace vornik::utils
