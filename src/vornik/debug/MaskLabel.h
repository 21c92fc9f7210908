#pragma once
// The "Masks" entry of the console's layer list: a click switches the
// drawing of collision masks in the console's entity overlay.

#include "vornik/debug/VisibleLabel.h"

namespace vornik::debug {

class MaskLabel : public VisibleLabel {
public:
    static constexpr const char* CLASS_PATH = "com.vornik.debug.MaskLabel";

    explicit MaskLabel(const platform::TextFormat& format);

    /// Flips the entry and makes the console draw masks exactly when it is shown.
    void onClick(platform::Event& event) override;

    std::string classPath() const override { return CLASS_PATH; }
};

}  // namespace vornik::debug
