/*
 * Defines the package description's constants once, as namespace-scope statics that tools and
 * reporting code read through BundloInfo.
 */
#include "vornik/utils/BundloInfo.h"

#include "vornik/Version.h"

namespace vornik::utils {

const std::string BundloInfo::name = "Vornik";
const std::string BundloInfo::license = "MIT";
const std::vector<std::string> BundloInfo::tags = {"flash", "game", "cpp", "openfl"};
const std::string BundloInfo::description =
    "Vornik grew out of the engine of zelvane, a four-player arena game, into a general 2D game engine.";
const std::vector<std::string> BundloInfo::contributors = {"The Vornik developers", "The zelvane developers"};
const std::string BundloInfo::releasenote = "See CHANGELOG";
// Taken from kVersion, so the version is defined in one place only.
const std::string BundloInfo::version = kVersion;
const std::string BundloInfo::url = "https://vornik.example.org/";
// Each name is paired with a value that is left empty here.
const NamedValues BundloInfo::install = {{"lime-tools", ""}, {"openfl-ouya", ""}};
const NamedValues BundloInfo::dependencies = {{"openfl", ""}, {"lime", ""}};

}  // namespace vornik::utils
