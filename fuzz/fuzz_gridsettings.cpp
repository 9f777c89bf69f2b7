// The grid's settings store: Load of a store holding any values of any kind under the grid's
// names. Loading ends or reports its automation error, never in undefined behaviour, a hang
// or a table the machine cannot hold; a loaded grid paints, and what it saves loads again
// into a grid that saves the same.
#include "fuzzinput.h"

#include "controls/grid/tabulon.h"
#include "platform/automationerror.h"
#include "platform/controlsite.h"
#include "platform/locale.h"
#include "platform/propertybag.h"

#include <QApplication>
#include <QImage>
#include <cmath>
#include <memory>

using platform::PropertyBag;
using platform::Variant;

namespace {

// clang-format off
const char* const kNames[] = {
    "SmallChange", "LargeChange", "Check", "CollAlpha", "BackColor", "ForeColor", "BackColorSelect",
    "ForeColorSelect", "ForeColorHead", "TableColor", "Rows", "Cols", "SelectItem", "SelectCol",
    "MultiSelect", "Edit", "PictureHead", "Font", "FontSelect", "HeadBackColor", "HeadBrightColor",
    "HeadShadowColor", "BackPicture", "BackFillStyle", "BackMoveStyle",
};
// clang-format on
constexpr std::size_t kNameCount = sizeof kNames / sizeof kNames[0];

class Host final : public platform::ControlSite {
public:
    void OnPropertyChanged(const QString&) override {}
    bool AmbientUserMode() const override { return true; }
    platform::Font AmbientFont() const override { return {}; }
};

Variant readValue(FuzzInput& in)
{
    switch (in.byte() % 14) {
    case 0: return Variant();
    case 1: return Variant::null();
    case 2: return Variant(in.byte() % 2 == 1);
    case 3: return Variant(in.number<std::int16_t>());
    case 4: return Variant(in.number<std::int32_t>());
    case 5: return Variant(in.number<float>());
    case 6: return Variant(in.number<double>());
    case 7: return Variant::currency(in.number<std::int64_t>());
    case 8: return Variant::date(in.number<double>());
    case 9: return Variant(in.text());
    case 10: {
        platform::Font font;
        font.name = in.text(16);
        font.size = in.byte() % 2 ? in.number<double>() : in.number<std::uint16_t>() / 8.0;
        const std::uint8_t flags = in.byte();
        font.bold = flags & 1;
        font.italic = flags & 2;
        font.underline = flags & 4;
        font.strikethrough = flags & 8;
        return Variant(font);
    }
    case 11: {
        const int width = in.byte() % 33;
        const int height = in.byte() % 33;
        auto picture = std::make_shared<platform::Picture>();
        if (width > 0 && height > 0) {
            picture->image = QImage(width, height, QImage::Format_RGB32);
            picture->image.fill(in.number<QRgb>());
        }
        return Variant(platform::PicturePtr(picture));
    }
    case 12: return Variant(platform::PicturePtr());
    default: return Variant(QStringList{in.text(8), in.text(8)});
    }
}

PropertyBag readStore(FuzzInput& in)
{
    PropertyBag bag;
    while (!in.atEnd()) {
        const std::uint8_t which = in.byte();
        const QString name = which < kNameCount ? QString::fromLatin1(kNames[which]) : in.text(12);
        bag.WriteProperty(name, readValue(in), Variant::missing());
    }
    return bag;
}

// A table of more than 64 MB that a machine may well hold makes the run slow and trips the
// fuzzer's memory limit without telling anything; larger ones than any machine holds stay in.
bool asksForALargeTable(const PropertyBag& bag)
{
    try {
        const double rows = bag.ReadProperty(QStringLiteral("Rows"), Variant(std::int32_t{2})).toInt32();
        const double cols = bag.ReadProperty(QStringLiteral("Cols"), Variant(std::int32_t{2})).toInt32();
        const double bytes = rows * cols * 17;
        return rows >= 1 && cols >= 1 && bytes > 64e6 && bytes < 1e12;
    } catch (const platform::AutomationError&) {
        return false;
    }
}

// The same value, a number or a font size that is not a number counting as equal to another.
bool sameValue(const Variant& x, const Variant& y)
{
    if (x.sameAs(y) || PropertyBag::equalsDefault(x, y))
        return true;
    if (x.type() != y.type())
        return false;
    if (x.isNumber())
        return std::isnan(x.toDouble()) && std::isnan(y.toDouble());
    if (x.type() == Variant::FontObject) {
        platform::Font a = x.toFont();
        platform::Font b = y.toFont();
        if (std::isnan(a.size) && std::isnan(b.size))
            a.size = b.size = 0;
        return a == b;
    }
    return false;
}

bool sameStore(const PropertyBag& a, const PropertyBag& b)
{
    if (a.names() != b.names())
        return false;
    for (qsizetype i = 0; i < a.entries().size(); ++i)
        if (!sameValue(a.entries()[i].second, b.entries()[i].second))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    platform::installChineseLocale();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    PropertyBag store = readStore(in);
    if (asksForALargeTable(store))
        return -1;

    Host host;
    tabulon::Tabulon grid;
    grid.SetSite(&host);
    try {
        grid.Load(store);
    } catch (const platform::AutomationError&) {
        return 0;
    }
    grid.resize(160, 90);
    try {
        grid.Refresh();
    } catch (const platform::AutomationError&) {
    }

    PropertyBag saved;
    grid.Save(saved);
    tabulon::Tabulon again;
    again.SetSite(&host);
    again.Load(saved);
    PropertyBag savedAgain;
    again.Save(savedAgain);
    FUZZ_ASSERT(sameStore(saved, savedAgain));
    return 0;
}
