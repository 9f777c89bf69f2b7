#pragma once

#include "platform/olecolor.h"
#include "platform/variant.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Members of a dispatch interface are reached by number; the numbers are part of a
// control's contract with its hosts.
using DispId = std::int32_t;

// The standard font property's identifier.
inline constexpr DispId DispIdFont = -512;

enum class InvokeKind : std::uint8_t {
    Method,
    PropertyGet,
    PropertyLet, // assign a value
    PropertySet, // assign an object by reference (Font, Picture)
};

// Late-bound calls. `args` holds the arguments in the order of the member's parameter
// list; a left-out optional argument is Variant::missing(), and trailing left-out ones
// may simply be absent. For PropertyLet and PropertySet the new value is the one
// argument. The result of a method without one, and of a let or set, is Empty.
// Members report errors by throwing AutomationError; an unknown id or a kind the
// member does not allow raises MemberNotFound.
class Dispatch {
public:
    virtual ~Dispatch() = default;
    virtual Variant Invoke(DispId id, InvokeKind kind, std::vector<Variant>& args) = 0;
};

// Reads the arguments of one call by position, converting them the way an automation
// callee does: Long rounds ties to even and raises Overflow, Null raises
// InvalidUseOfNull, a value that cannot convert raises TypeMismatch. An argument
// beyond the parameter list raises WrongArgumentCount; a required one left out raises
// ArgumentNotOptional.
class DispatchArguments {
public:
    DispatchArguments(const std::vector<Variant>& args, std::size_t parameterCount);

    // Given and not missing. This and the two below run for every argument of every call
    // (a fill makes millions), so they are inline.
    bool isPresent(std::size_t i) const { return i < args_.size() && !args_[i].isMissing(); }

    const Variant& required(std::size_t i) const
    {
        if (!isPresent(i))
            notOptional();
        return args_[i];
    }
    // A copy of a Variant parameter; left out gives `fallback`.
    Variant optional(std::size_t i, const Variant& fallback) const;

    std::int32_t toLong(std::size_t i) const { return required(i).toInt32(); }
    std::int32_t toLong(std::size_t i, std::int32_t fallback) const;
    bool toBoolean(std::size_t i) const;
    bool toBoolean(std::size_t i, bool fallback) const;
    QString toText(std::size_t i, const QString& fallback) const;
    Font toFont(std::size_t i) const;
    // Nothing (and Empty) give a null pointer.
    PicturePtr toPicture(std::size_t i) const;

    // An OLE colour: any value from -2^31 to 2^32 - 1, kept as its 32 bits.
    OleColor toColor(std::size_t i) const;

private:
    [[noreturn]] static void notOptional();

    const std::vector<Variant>& args_;
};

} // namespace platform
