/*
 * Turns grid events into readable log lines. A static table maps each known event number to its
 * name and parameter names. valueText renders one argument variant by type, and eventText joins
 * the name with the rendered arguments, pairing each argument with a parameter name by its
 * position.
 */
#include "examples/tabulon-gallery/eventtext.h"

#include "controls/grid/tabulonids.h"

#include <QStringList>

namespace gallery {

namespace {

// One table row: the event number, its name, and the parameter names in the order the arguments
// arrive.
struct EventSignature {
    platform::DispId id;
    const char* name;
    std::vector<const char*> parameters;
};

// The grid's events with their parameter names, in the order the grid passes them.
const std::vector<EventSignature>& signatures()
{
    using namespace tabulon::eventid;
    // A function-local static, built on the first call and shared by every later call.
    static const std::vector<EventSignature> table{
        {ComboClick, "ComboClick", {"Row", "Col", "New_Select", "Cancel"}},
        {EditComboBox, "EditComboBox", {"Row", "Col", "New_List"}},
        {SelectChange, "SelectChange", {"Row", "Col"}},
        {RowChange, "RowChange", {"New_Row", "Cancel"}},
        {EditOver, "EditOver", {"Row", "Col", "NewValue"}},
        {ButtonClick, "ButtonClick", {"Row", "Col", "ReturnValue"}},
        {DblClick, "DblClick", {"Row", "Col"}},
        {OLEStartDrag, "OLEStartDrag", {"Data", "AllowedEffects"}},
        {OLESetData, "OLESetData", {"Data", "DataFormat"}},
        {OLEDragDrop, "OLEDragDrop", {"Data", "Effect", "Button", "Shift", "Col", "Row"}},
        {OLEDragOver, "OLEDragOver", {"Data", "Effect", "Button", "Shift", "Col", "Row", "State"}},
        {ShowMenu, "ShowMenu", {"X", "Y"}},
    };
    return table;
}

} // namespace

QString valueText(const platform::Variant& value)
{
    using platform::Variant;
    switch (value.type()) {
    case Variant::Empty: return QStringLiteral("Empty");
    case Variant::Null: return QStringLiteral("Null");
    case Variant::Missing: return QStringLiteral("Missing");
    case Variant::Boolean: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case Variant::String: return u'"' + value.toText() + u'"';
    // Each item is quoted and the items are joined with ", " inside brackets, for example ["个",
    // "箱"].
    case Variant::StringArray: {
        QStringList items;
        for (const QString& item : value.toStringList())
            items.append(u'"' + item + u'"');
        return u'[' + items.join(QStringLiteral(", ")) + u']';
    }
    case Variant::DataObject: return QStringLiteral("<data>");
    case Variant::FontObject: return QStringLiteral("<font>");
    case Variant::PictureObject: return QStringLiteral("<picture>");
    // Any other type, such as a number or a date, falls back to the variant's own text.
    default: return value.toText();
    }
}

QString eventText(platform::DispId eventId, const std::vector<platform::Variant>& args)
{
    // The default name for an event missing from the table, for example Event99. parameters stays
    // null, so all of its arguments are shown without names.
    QString name = QStringLiteral("Event%1").arg(eventId);
    const std::vector<const char*>* parameters = nullptr;
    for (const EventSignature& s : signatures()) {
        if (s.id == eventId) {
            name = QLatin1String(s.name);
            parameters = &s.parameters;
            break;
        }
    }
    QStringList shown;
    // Arguments beyond the known names are shown bare. For example, SelectChange with three
    // arguments gives SelectChange(Row=1, Col=2, 5). With fewer arguments than names, the extra
    // names are simply not shown.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const QString text = valueText(args[i]);
        if (parameters && i < parameters->size())
            shown.append(QLatin1String((*parameters)[i]) + u'=' + text);
        else
            shown.append(text);
    }
    return name + u'(' + shown.join(QStringLiteral(", ")) + u')';
}

} // namespace gallery
