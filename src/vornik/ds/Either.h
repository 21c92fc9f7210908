#pragma once
// The engine's two-case value: Left or Right, each carrying one argument.

#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace vornik::ds {

template <class L, class R>
class Either {
public:
    static Either Left(L value) { return Either(std::in_place_index<0>, std::move(value)); }
    static Either Right(R value) { return Either(std::in_place_index<1>, std::move(value)); }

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
