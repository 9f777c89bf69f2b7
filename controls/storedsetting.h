#pragma once

#include "platform/olecolor.h"
#include "platform/propertybag.h"
#include "platform/variant.h"

#include <QLatin1String>
#include <QString>
#include <cstdint>

// The controls' settings in the host's property store: how a value of each kind is
// stored (colours as Long values, the same 32 bits; the others as their own automation
// type) and read back.
namespace tabulon::stored {

inline platform::Variant form(std::int32_t value)
{
    return platform::Variant(value);
}

inline platform::Variant form(bool value)
{
    return platform::Variant(value);
}

inline platform::Variant form(platform::OleColor value)
{
    return platform::Variant(static_cast<std::int32_t>(value));
}

inline platform::Variant form(const QString& value)
{
    return platform::Variant(value);
}

inline platform::Variant form(const platform::Font& value)
{
    return platform::Variant(value);
}

inline platform::Variant form(const platform::PicturePtr& value)
{
    return platform::Variant(value);
}

inline void read(const platform::Variant& v, std::int32_t& into)
{
    into = v.toInt32();
}

inline void read(const platform::Variant& v, bool& into)
{
    into = v.toBool();
}

inline void read(const platform::Variant& v, platform::OleColor& into)
{
    into = static_cast<platform::OleColor>(v.toInt32());
}

inline void read(const platform::Variant& v, QString& into)
{
    into = v.toText();
}

inline void read(const platform::Variant& v, platform::Font& into)
{
    into = v.toFont();
}

inline void read(const platform::Variant& v, platform::PicturePtr& into)
{
    into = v.toPicture();
}

// Writes `value` under `name`; the store leaves it out when it equals `fallback`.
template <class T>
void write(platform::PropertyBag& bag, const char* name, const T& value, const T& fallback)
{
    bag.WriteProperty(QLatin1String(name), form(value), form(fallback));
}

// Reads the value stored under `name` into `into`, `fallback` when there is none.
template <class T>
void read(const platform::PropertyBag& bag, const char* name, T& into, const T& fallback)
{
    read(bag.ReadProperty(QLatin1String(name), form(fallback)), into);
}

} // namespace tabulon::stored
