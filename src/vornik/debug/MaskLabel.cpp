#include "vornik/debug/MaskLabel.h"

#include "platform/Event.h"
#include "vornik/VNK.h"
#include "vornik/debug/Console.h"

namespace vornik::debug {

MaskLabel::MaskLabel(const platform::TextFormat& format) : VisibleLabel(format) { label->set_text("Masks"); }

void MaskLabel::onClick(platform::Event& event) {
    VisibleLabel::onClick(event);
    // set_debugDraw redraws the overlay; the console's own update follows in
    // this frame, so it is not run here a second time (keys would act twice).
    VNK::get_console().set_debugDraw(get_display());
}

}  // namespace vornik::debug
