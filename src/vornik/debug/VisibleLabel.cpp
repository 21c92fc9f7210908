/*
 * Builds the eye-icon entry and keeps its icon matching its shown state. The constructor lays out
 * the text beside the shown icon and sends clicks to the virtual onClick. Subclasses extend
 * onClick after calling the base flip.
 */
#include "vornik/debug/VisibleLabel.h"

#include "platform/Assets.h"

namespace vornik::debug {

VisibleLabel::VisibleLabel(const platform::TextFormat& format)
    : active(std::make_shared<platform::Bitmap>(platform::Assets::getBitmapData("graphics/debug/console_visible.png"))),
      inactive(
          std::make_shared<platform::Bitmap>(platform::Assets::getBitmapData("graphics/debug/console_hidden.png"))),
      label(std::make_shared<platform::TextField>()) {
    label->set_defaultTextFormat(format);
    label->set_selectable(false);
    // The text box sits at x 24, y 2 inside the entry, and the entry itself sits at x 6.
    label->set_width(150);
    label->set_height(14);
    label->set_x(24);
    label->set_y(2);
    set_x(6);
    addChild(active);
    addChild(label);
    addEventListener(platform::MouseEvent::CLICK, [this](platform::Event& event) {
        // The handler may rebuild the list this entry belongs to: keep it alive until it returns.
        auto self = weak_from_this().lock();
        onClick(event);
    });
}

bool VisibleLabel::set_display(bool value) {
    // An unchanged value returns early, so neither icon is removed or added a second time.
    if (value == display_) return value;
    display_ = value;
    // Showing removes the hidden icon and adds the shown one, and hiding does the reverse, so
    // exactly one icon is a child after each change.
    removeChild(value ? *inactive : *active);
    addChild(value ? active : inactive);
    return value;
}

void VisibleLabel::onClick(platform::Event&) { set_display(!display_); }

const MemberTable& VisibleLabel::members() const {
    using M = Members<VisibleLabel>;
    static const MemberTable table({
        M::property("display", &VisibleLabel::get_display, &VisibleLabel::set_display, &VisibleLabel::display_),
        M::object("active", &VisibleLabel::active),
        M::object("inactive", &VisibleLabel::inactive),
        M::object("label", &VisibleLabel::label),
    });
    return table;
}

}  // namespace vornik::debug
