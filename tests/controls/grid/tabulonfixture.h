#pragma once

#include "controls/grid/tabulon.h"
#include "platform/automationerror.h"
#include "platform/controlsite.h"
#include "platform/eventsink.h"
#include "platform/propertybag.h"
#include "tests/support/errorcapture.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A host form for one grid: records the changed notices and the events, answers events
// through `reply`, and offers the ambient font of the stock program's main window.
class RecordingHost final : public platform::ControlSite, public platform::EventSink {
public:
    struct RaisedEvent {
        platform::DispId id;
        std::vector<platform::Variant> args;
    };

    void OnPropertyChanged(const QString& name) override { changed.append(name); }
    bool AmbientUserMode() const override { return true; }
    platform::Font AmbientFont() const override { return ambientFont; }
    void Event(platform::DispId eventId, std::vector<platform::Variant>& args) override
    {
        events.push_back({eventId, args});
        if (reply)
            reply(eventId, args);
    }

    platform::Font ambientFont; // 宋体, 9 points, normal, character set 134
    QStringList changed;
    std::vector<RaisedEvent> events;
    std::function<void(platform::DispId, std::vector<platform::Variant>&)> reply;
};

// A grid placed on `host` and loaded from `bag` (an empty bag: every setting at its
// default, a 2 × 2 table, screen-sized surfaces, row height 22).
inline std::unique_ptr<tabulon::Tabulon> loadedGrid(RecordingHost& host, const platform::PropertyBag& bag = {})
{
    auto grid = std::make_unique<tabulon::Tabulon>();
    grid->SetSite(&host);
    grid->Advise(&host);
    platform::PropertyBag copy = bag;
    grid->Load(copy);
    return grid;
}

// The events the host received, one text each: name(arguments), named by `names`, with
// Booleans as True/False, a data object as "data" and a list of texts as [a|b].
inline QStringList eventLog(const RecordingHost& host, const QHash<platform::DispId, QString>& names)
{
    QStringList log;
    for (const RecordingHost::RaisedEvent& e : host.events) {
        QStringList args;
        for (const platform::Variant& a : e.args) {
            if (a.type() == platform::Variant::DataObject)
                args.append(QStringLiteral("data"));
            else if (a.type() == platform::Variant::StringArray)
                args.append(u'[' + a.toStringList().join(u'|') + u']');
            else
                args.append(a.toText());
        }
        log.append(QStringLiteral("%1(%2)").arg(names.value(e.id, QString::number(e.id)), args.join(u',')));
    }
    return log;
}
