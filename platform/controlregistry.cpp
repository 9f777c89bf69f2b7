/*
 * Keeps a list of class entries, each holding a ProgID, a class id and a factory, and looks them
 * up by either key. ProgIDs compare case-insensitively everywhere.
 */
#include "platform/controlregistry.h"

#include "platform/control.h"

namespace platform {

void ControlRegistry::RegisterClass(const QString& progId, const QUuid& classId, ClassFactory* factory)
{
    // Registering replaces any entry that shares the class id or the ProgID, so both keys stay
    // unique and the newest registration wins. For example, registering "Orvix.Tabulon" again as
    // "orvix.tabulon" leaves one entry.
    entries_.removeIf(
        [&](const Entry& e) { return e.classId == classId || e.progId.compare(progId, Qt::CaseInsensitive) == 0; });
    entries_.append({progId, classId, factory});
}

void ControlRegistry::UnregisterClass(const QUuid& classId)
{
    entries_.removeIf([&](const Entry& e) { return e.classId == classId; });
}

std::optional<ControlRegistry::Entry> ControlRegistry::find(const QString& progId) const
{
    for (const Entry& e : entries_)
        if (e.progId.compare(progId, Qt::CaseInsensitive) == 0)
            return e;
    return std::nullopt;
}

std::optional<ControlRegistry::Entry> ControlRegistry::find(const QUuid& classId) const
{
    for (const Entry& e : entries_)
        if (e.classId == classId)
            return e;
    return std::nullopt;
}

QStringList ControlRegistry::progIds() const
{
    QStringList result;
    for (const Entry& e : entries_)
        result.append(e.progId);
    return result;
}

std::unique_ptr<Control> ControlRegistry::createControl(const QString& progId) const
{
    const auto entry = find(progId);
    // An unknown ProgID, or an entry registered without a factory, gives null rather than an
    // error.
    if (!entry || !entry->factory)
        return nullptr;
    return entry->factory->CreateInstance();
}

} // namespace platform
