/*
 * Converts the arguments of one late-bound call by position. The constructor rejects surplus
 * arguments; each accessor either falls back or raises ArgumentNotOptional when its argument is
 * absent or missing, then converts through Variant.
 */
#include "platform/dispatch.h"

namespace platform {

DispatchArguments::DispatchArguments(const std::vector<Variant>& args, std::size_t parameterCount) : args_(args)
{
    // Fewer arguments than parameters are allowed, since trailing optional ones may be absent.
    // args_ is a reference, so the vector must outlive this object.
    if (args.size() > parameterCount)
        throw AutomationError(ErrorKind::WrongArgumentCount);
}

void DispatchArguments::notOptional()
{
    throw AutomationError(ErrorKind::ArgumentNotOptional);
}

Variant DispatchArguments::optional(std::size_t i, const Variant& fallback) const
{
    return isPresent(i) ? args_[i] : fallback;
}

std::int32_t DispatchArguments::toLong(std::size_t i, std::int32_t fallback) const
{
    return isPresent(i) ? args_[i].toInt32() : fallback;
}

bool DispatchArguments::toBoolean(std::size_t i) const
{
    return required(i).toBool();
}

bool DispatchArguments::toBoolean(std::size_t i, bool fallback) const
{
    return isPresent(i) ? args_[i].toBool() : fallback;
}

QString DispatchArguments::toText(std::size_t i, const QString& fallback) const
{
    return isPresent(i) ? args_[i].toText() : fallback;
}

Font DispatchArguments::toFont(std::size_t i) const
{
    return required(i).toFont();
}

PicturePtr DispatchArguments::toPicture(std::size_t i) const
{
    return required(i).toPicture();
}

namespace {

OleColor colorOf(const Variant& v)
{
    // Long and Integer keep their bits without a detour through double.
    if (v.type() == Variant::Long || v.type() == Variant::Integer)
        return static_cast<OleColor>(v.toInt32());
    // Colours with the high bit set may come as unsigned numbers (0x8000000F as 2147483663).
    const double d = v.toDouble();
    // Doubles that round to 2^31..2^32-1 are shifted down by 2^32: 2147483663 becomes -2147483633,
    // whose 32 bits are 0x8000000F.
    if (d >= 2147483647.5 && d < 4294967295.5)
        return static_cast<OleColor>(roundToInt32(d - 4294967296.0));
    return static_cast<OleColor>(roundToInt32(d));
}

} // namespace

OleColor DispatchArguments::toColor(std::size_t i) const
{
    return colorOf(required(i));
}

} // namespace platform
