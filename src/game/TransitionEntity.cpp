/*
 * Draws a grid wipe by tweening its own _scale between 0 and 1 and, on each render, drawing one
 * rectangle per cell, sized and centred by that scale. The constructor sets the start value and
 * builds a one-shot tween to the end value that calls the completion function. The tween is added
 * to the entity itself, so the wipe only advances while the entity is updated.
 */
#include "game/TransitionEntity.h"

#include <cmath>
#include <memory>
#include <utility>

#include "vornik/tweens/misc/MultiVarTween.h"
#include "vornik/utils/Draw.h"
#include "vornik/utils/Ease.h"

using vornik::tweens::misc::MultiVarTween;
using vornik::utils::Ease;

namespace {

/// To the nearest whole pixel, halves going up.
int pixel(double v) { return int(std::floor(v + 0.5)); }

}  // namespace

TransitionEntity::TransitionEntity(ScreenSize screen, int rows, int cols, bool in, double duration, Complete complete)
    : _rows(rows), _cols(cols), _width(screen.width / cols), _height(screen.height / rows) {
    _scale = in ? 0 : 1;
    // The wipe tweens its own _scale, found by name; the tween is the
    // entity's, so it runs while the entity is updated.
    auto tween = std::make_shared<MultiVarTween>(
        [complete = std::move(complete)](platform::Event&) {
            // An empty completion function is allowed and is simply skipped.
            if (complete) complete();
        },
        vornik::TweenType::OneShot);
    const vornik::tweens::misc::Record target{{"_scale", in ? 1.0 : 0.0}};
    // Growing eases in (a slow start) and shrinking eases out (a slow end).
    tween->tween(this, &target, duration, in ? Ease::quadIn : Ease::quadOut);
    addTween(tween);
}

void TransitionEntity::render() {
    Entity::render();
    const int w = pixel(_scale * _width);
    const int h = pixel(_scale * _height);
    // At scale 0 nothing is drawn, so a wipe that ends uncovered leaves no rectangles.
    if (w <= 0 || h <= 0) return;
    const double inset = 1 - _scale;
    for (int i = 0; i < _cols; ++i) {
        for (int j = 0; j < _rows; ++j) {
            // Half the leftover space goes on each side, centring the rectangle. At scale 0.5 in
            // 44-pixel cells, w is 22 and column 1 starts at 44 + 11 = 55.
            vornik::utils::Draw::rect(pixel(i * _width + inset * _width * 0.5),
                                      pixel(j * _height + inset * _height * 0.5), w, h, 0);
        }
    }
}

const vornik::MemberTable& TransitionEntity::members() const {
    using M = vornik::Members<TransitionEntity>;
    // The "_scale" entry is what lets the constructor's tween find _scale by name.
    static const vornik::MemberTable table = Entity::members().with({
        M::field("_scale", &TransitionEntity::_scale),
        M::constant("_rows", &TransitionEntity::_rows),
        M::constant("_cols", &TransitionEntity::_cols),
        M::constant("_width", &TransitionEntity::_width),
        M::constant("_height", &TransitionEntity::_height),
    });
    return table;
}
