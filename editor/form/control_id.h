// A control's number in its window: the form gives it to the control (GetDlgItem finds the
// control by it) and names the control by it in rows, states and events. Each window numbers its
// controls in an enum of its own, in that window's files; the enum's values (uint16_t based) stand
// for ControlIds wherever the toolkit takes one.
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

namespace form {

template <typename E>
concept ControlEnum = std::is_enum_v<E> && std::same_as<std::underlying_type_t<E>, uint16_t>;

class ControlId {
public:
    constexpr ControlId() = default;
    template <std::integral T>
    constexpr explicit ControlId(T value) : value_(static_cast<uint16_t>(value)) {}
    template <ControlEnum E>
    constexpr ControlId(E id) : value_(static_cast<uint16_t>(id)) {}  // NOLINT: a window's ids are ControlIds

    constexpr uint16_t Value() const { return value_; }
    template <std::integral T>
    constexpr explicit operator T() const {
        return static_cast<T>(value_);
    }
    // Back to the window's own enum, where its logic needs the name.
    template <ControlEnum E>
    constexpr explicit operator E() const {
        return static_cast<E>(value_);
    }

    friend constexpr bool operator==(ControlId, ControlId) = default;

private:
    uint16_t value_ = 0;
};

}  // namespace form
