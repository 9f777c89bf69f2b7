/*
 * Builds a QFont from a font object, with 9 points for an unset size.
 */
#include "platform/fontconversion.h"

#include <algorithm>

namespace platform {

QFont toQFont(const Font& font)
{
    QFont result(font.name);
    result.setPointSizeF(font.size > 0 ? font.size : 9.0);
    // Weight 0 is the object's "any weight".
    const int weight = font.weight > 0 ? std::min(font.weight, 1000) : int(QFont::Normal);
    // Bold lifts the weight to at least QFont::Bold, so 300 becomes 700 and 900 stays.
    result.setWeight(QFont::Weight(font.bold ? std::max(weight, int(QFont::Bold)) : weight));
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    result.setStrikeOut(font.strikethrough);
    return result;
}

} // namespace platform
