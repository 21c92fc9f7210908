#pragma once
// An entry of the console's layer list: an eye icon and a text. A click on
// either flips the entry between its shown and hidden state.

#include <memory>

#include "platform/Display.h"
#include "platform/Event.h"
#include "platform/TextField.h"
#include "vornik/Reflect.h"

namespace vornik::debug {

class VisibleLabel : public platform::Sprite, public Reflectable {
public:
    static constexpr const char* CLASS_PATH = "com.vornik.debug.VisibleLabel";

    /// An entry in its shown state, at x 6, whose text takes `format`.
    explicit VisibleLabel(const platform::TextFormat& format);

    bool get_display() const { return display_; }
    /// Sets the state and shows the matching icon; returns value.
    bool set_display(bool value);
    /// The click handler: flips the state.
    virtual void onClick(platform::Event& event);

    /// The icons of the shown and the hidden state; only one is a child at a time.
    std::shared_ptr<platform::Bitmap> active;
    std::shared_ptr<platform::Bitmap> inactive;
    /// The entry's text.
    std::shared_ptr<platform::TextField> label;

    std::string classPath() const override { return CLASS_PATH; }
    /// By name: display (read and written through set_display); the icons and the text read as null.
    const MemberTable& members() const override;

private:
    bool display_ = true;
};

}  // namespace vornik::debug
