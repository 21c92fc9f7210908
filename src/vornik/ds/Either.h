#pragma once
// The engine's two-case value: Left or Right, each carrying one argument.

#include <any>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "vornik/Reflect.h"

namespace vornik::ds {

template <class L, class R>
class Either {
public:
    static Either Left(L value) { return Either(std::in_place_index<0>, std::move(value)); }
    static Either Right(R value) { return Either(std::in_place_index<1>, std::move(value)); }

    /// By-name creation: "Left" or "Right" with exactly one argument of the
    /// case's type. Throws "Invalid constructor" for another name, "Invalid Arg
    /// Count" for another number of arguments, and "Invalid argument type" when
    /// the argument is not of the case's type.
    static Either create(std::string_view caseName, const std::vector<std::any>& args) {
        const std::size_t i = findEnumCase(caseName, {{"Left", 1}, {"Right", 1}}, args.size());
        const std::any& value = args.at(0);  // there is exactly one
        try {
            if (i == 0) return Left(std::any_cast<L>(value));
            return Right(std::any_cast<R>(value));
        } catch (const std::bad_any_cast&) {
            throw std::runtime_error("Invalid argument type");
        }
    }

    /// 0 for Left, 1 for Right.
    int index() const { return int(value_.index()); }
    std::string_view caseName() const { return index() == 0 ? "Left" : "Right"; }
    bool isLeft() const { return index() == 0; }
    const L& left() const { return std::get<0>(value_); }
    const R& right() const { return std::get<1>(value_); }
    /// "Either.Left" or "Either.Right".
    std::string toString() const { return "Either." + std::string(caseName()); }

private:
    template <size_t I, class T>
    Either(std::in_place_index_t<I> i, T&& v) : value_(i, std::forward<T>(v)) {}
    std::variant<L, R> value_;
};

}  // namespace vornik::ds
