#include "stock/gridclient/gridhost.h"

#include "platform/control.h"
#include "platform/controllibrary.h"
#include "platform/controlregistry.h"
#include "platform/controlsite.h"
#include "platform/propertybag.h"

#include <QEvent>
#include <QWidget>
#include <memory>

namespace stock {

namespace {

const QString kProgId = QStringLiteral("Orvix.Tabulon");

// The main window's font, which is also what it stores for the grid: 宋体, 9 points,
// normal weight, character set 134 (GB2312).
platform::Font formFont()
{
    platform::Font font;
    font.name = QStringLiteral("宋体");
    font.size = 9.0;
    font.weight = 400;
    font.charset = 134;
    return font;
}

// The form as the grid's site. The program keeps no settings of the grid beyond those it
// was designed with, so change notices are not saved.
class FormSite final : public platform::ControlSite {
public:
    void OnPropertyChanged(const QString&) override {}
    bool AmbientUserMode() const override { return true; }
    platform::Font AmbientFont() const override { return formFont(); }
};

FormSite& formSite()
{
    static FormSite site;
    return site;
}

// Keeps the control's window filling the area it was placed in.
class FillArea final : public QObject {
public:
    FillArea(QWidget* area, QWidget* window) : QObject(window), window_(window)
    {
        area->installEventFilter(this);
        window->setGeometry(area->rect());
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            window_->setGeometry(static_cast<QWidget*>(watched)->rect());
        return false;
    }

private:
    QWidget* window_;
};

} // namespace

HostedGrid hostTabulon(QWidget* area)
{
    HostedGrid hosted;
    platform::ProgramControls& loaded = platform::programControls(QStringLiteral("tabulon"));
    if (!loaded.error.isEmpty()) {
        hosted.error = loaded.error;
        return hosted;
    }
    std::unique_ptr<platform::Control> control = loaded.registry.createControl(kProgId);
    if (!control) {
        hosted.error = QStringLiteral("控件库中没有 %1").arg(kProgId);
        return hosted;
    }
    control->SetSite(&formSite());
    platform::PropertyBag stored;
    stored.WriteProperty(QStringLiteral("Font"), formFont(), platform::Variant());
    stored.WriteProperty(QStringLiteral("FontSelect"), formFont(), platform::Variant());
    control->Load(stored);

    hosted.window = control->Window();
    hosted.window->setParent(area);
    new FillArea(area, hosted.window);
    hosted.window->show();
    // From here on the window's parent owns the control.
    hosted.grid = GridInterface(control.release());
    return hosted;
}

} // namespace stock
