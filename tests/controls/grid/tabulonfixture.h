#pragma once

#include "controls/grid/tabulon.h"
#include "platform/automationerror.h"
#include "platform/controlsite.h"
#include "platform/eventsink.h"
#include "platform/propertybag.h"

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

// Runs `call` and returns the kind of automation error it raised, or nothing.
template<typename Call> std::optional<platform::ErrorKind> errorOf(Call&& call)
{
    try {
        call();
    } catch (const platform::AutomationError& e) {
        return e.kind();
    }
    return std::nullopt;
}
