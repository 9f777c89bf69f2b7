/*
 * Stores a control's settings as an ordered list of name and value pairs, found by a linear,
 * case-insensitive search of the names. WriteProperty asks equalsDefault whether a value is its
 * default, and if so removes the entry instead of storing it. ReadProperty hands back the caller's
 * default for any name not stored.
 */
#include "platform/propertybag.h"

namespace platform {

namespace {

// Booleans count as numbers, so True written against a default of -1 is not stored.
bool isNumberLike(const Variant& v)
{
    return v.isNumber() || v.type() == Variant::Boolean;
}

} // namespace

bool PropertyBag::equalsDefault(const Variant& value, const Variant& defaultValue)
{
    if (value.sameAs(defaultValue))
        return true;
    // Integer 1 against Double 1.0 compares as 1.0 == 1.0 and so is equal; a String "1" is not
    // number-like and is not.
    if (isNumberLike(value) && isNumberLike(defaultValue))
        return value.toDouble() == defaultValue.toDouble();
    if (value.type() == Variant::PictureObject && defaultValue.type() == Variant::PictureObject) {
        const PicturePtr a = value.toPicture();
        const PicturePtr b = defaultValue.toPicture();
        // Nothing equals only Nothing; two picture objects are equal when their images are.
        return a && b && a->image == b->image;
    }
    return false;
}

qsizetype PropertyBag::indexOf(const QString& name) const
{
    // Because matching ignores case, writing "caption" after "Caption" updates the one entry and
    // keeps the first spelling.
    for (qsizetype i = 0; i < entries_.size(); ++i)
        if (entries_[i].first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Variant PropertyBag::ReadProperty(const QString& name, const Variant& defaultValue) const
{
    const qsizetype i = indexOf(name);
    return i < 0 ? defaultValue : entries_[i].second;
}

void PropertyBag::WriteProperty(const QString& name, const Variant& value, const Variant& defaultValue)
{
    const qsizetype i = indexOf(name);
    if (equalsDefault(value, defaultValue)) {
        // A value written earlier must not outlive a later write of the default.
        if (i >= 0)
            entries_.removeAt(i);
        return;
    }
    if (i >= 0)
        entries_[i].second = value;
    else
        entries_.append({name, value});
}

bool PropertyBag::contains(const QString& name) const
{
    return indexOf(name) >= 0;
}

QStringList PropertyBag::names() const
{
    QStringList result;
    result.reserve(entries_.size());
    for (const auto& entry : entries_)
        result.append(entry.first);
    return result;
}

} // namespace platform
