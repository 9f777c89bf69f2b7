// The registration entry points of the control library: the only symbols it exports.
#include "controls/grid/tabulon.h"
#include "controls/grid/tabulonids.h"
#include "platform/controlregistry.h"

#include <QObject>

namespace {

// Controls made by this library that are still alive; the library must stay loaded
// while there are any.
int liveControls = 0;

class TabulonFactory final : public platform::ClassFactory {
public:
    std::unique_ptr<platform::Control> CreateInstance() override
    {
        auto control = std::make_unique<tabulon::Tabulon>();
        ++liveControls;
        // The window goes with the control, whether the host deletes the control or the
        // window's parent deletes the window.
        QObject::connect(control->Window(), &QObject::destroyed, [] { --liveControls; });
        return control;
    }
};

TabulonFactory tabulonFactory;

} // namespace

extern "C" {

bool RegisterControls(platform::ControlRegistry* registry)
{
    if (!registry)
        return false;
    registry->RegisterClass(QString::fromLatin1(tabulon::ProgId), tabulon::ClassId, &tabulonFactory);
    return true;
}

bool UnregisterControls(platform::ControlRegistry* registry)
{
    if (!registry)
        return false;
    registry->UnregisterClass(tabulon::ClassId);
    return true;
}

platform::ClassFactory* GetClassObject(const QUuid* classId)
{
    return classId && *classId == tabulon::ClassId ? &tabulonFactory : nullptr;
}

bool CanUnloadNow()
{
    return liveControls == 0;
}

} // extern "C"
