#include "controls/grid/tabulonmessage.h"

#include "controls/grid/tabulon.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScrollBar>
#include <QShowEvent>
#include <QWheelEvent>
#include <algorithm>

namespace tabulon {

namespace {

// Scroll request codes of the platform's scroll messages.
enum ScrollRequest : std::int32_t {
    LineUp = 0,
    LineDown = 1,
    PageUp = 2,
    PageDown = 3,
    Top = 6,
    Bottom = 7,
};

// Bits of the low word of a wheel parameter.
constexpr std::uint32_t kLeftButton = 0x0001;
constexpr std::uint32_t kRightButton = 0x0002;
constexpr std::uint32_t kShiftKey = 0x0004;
constexpr std::uint32_t kControlKey = 0x0008;
constexpr std::uint32_t kMiddleButton = 0x0010;
constexpr std::uint32_t kFirstExtraButton = 0x0020;
constexpr std::uint32_t kSecondExtraButton = 0x0040;

} // namespace

TabulonMessage* TabulonMessage::procedure()
{
    // One procedure for every grid of the application, gone with the application.
    static QPointer<TabulonMessage> shared;
    if (!shared)
        shared = new TabulonMessage(QCoreApplication::instance());
    return shared;
}

void TabulonMessage::install(Tabulon& grid)
{
    TabulonMessage* proc = procedure();
    grid.installEventFilter(proc);
    for (QScrollBar* bar : {grid.layout_.hBar, grid.layout_.vBar}) {
        // Over a bar the wheel is the window's too, as with bars drawn in the window's frame.
        bar->installEventFilter(proc);
        connect(bar, &QAbstractSlider::actionTriggered, &grid,
                [g = &grid, bar](int action) { scrollBarAction(*g, bar, action); });
    }
    grid.subclassed_ = true;
}

void TabulonMessage::remove(Tabulon& grid)
{
    TabulonMessage* proc = procedure();
    grid.removeEventFilter(proc);
    for (QScrollBar* bar : {grid.layout_.hBar, grid.layout_.vBar}) {
        bar->removeEventFilter(proc);
        disconnect(bar, &QAbstractSlider::actionTriggered, &grid, nullptr);
    }
    grid.subclassed_ = false;
}

std::optional<std::uint32_t> TabulonMessage::wheelParameter(const QWheelEvent& event)
{
    const QPoint turn = event.angleDelta();
    if (turn.y() == 0 && turn.x() != 0)
        return std::nullopt;
    std::uint32_t held = 0;
    const Qt::MouseButtons buttons = event.buttons();
    if (buttons & Qt::LeftButton)
        held |= kLeftButton;
    if (buttons & Qt::RightButton)
        held |= kRightButton;
    if (buttons & Qt::MiddleButton)
        held |= kMiddleButton;
    if (buttons & Qt::BackButton)
        held |= kFirstExtraButton;
    if (buttons & Qt::ForwardButton)
        held |= kSecondExtraButton;
    const Qt::KeyboardModifiers keys = event.modifiers();
    if (keys & Qt::ShiftModifier)
        held |= kShiftKey;
    if (keys & Qt::ControlModifier)
        held |= kControlKey;
    const auto delta = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(turn.y(), -32768, 32767)));
    return (std::uint32_t{delta} << 16) | held;
}

void TabulonMessage::wheel(Tabulon& grid, std::uint32_t parameter)
{
    std::int32_t request;
    if (parameter == kNotchTowardsUser)
        request = LineDown;
    else if (parameter == kNotchAwayFromUser)
        request = LineUp;
    else
        return;
    if (grid.VScrollShow())
        grid.VScrollMove(request, 0);
    else if (grid.HScrollShow())
        grid.HScrollMove(request, 0);
}

void TabulonMessage::scrollBarAction(Tabulon& grid, QScrollBar* bar, int action)
{
    const bool vertical = bar == grid.layout_.vBar;
    std::int32_t request;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: request = LineUp; break;
    case QAbstractSlider::SliderSingleStepAdd: request = LineDown; break;
    case QAbstractSlider::SliderPageStepSub: request = PageUp; break;
    case QAbstractSlider::SliderPageStepAdd: request = PageDown; break;
    case QAbstractSlider::SliderToMinimum: request = Top; break;
    case QAbstractSlider::SliderToMaximum: request = Bottom; break;
    case QAbstractSlider::SliderMove:
        // The thumb's whole position: in the 16 bits a thumb request carries, every row
        // past 65535 of a long listing would be out of the thumb's reach.
        grid.interact([&] { grid.moveBarTo(bar, bar->sliderPosition()); });
        return;
    default: return;
    }
    grid.interact([&] {
        if (vertical)
            grid.VScrollMove(request, 0);
        else
            grid.HScrollMove(request, 0);
    });
}

bool TabulonMessage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    auto* grid = qobject_cast<Tabulon*>(watched);
    const bool onBar = grid == nullptr;
    if (onBar)
        grid = qobject_cast<Tabulon*>(watched->parent());
    if (!grid)
        return false;
    if (const std::optional<std::uint32_t> parameter = wheelParameter(*static_cast<QWheelEvent*>(event)))
        grid->interact([&] { wheel(*grid, *parameter); });
    // The window passes the wheel on as it always did; a bar would scroll by rules of its
    // own, so there it ends here.
    return onBar;
}

void Tabulon::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (AmbientUserMode()) {
        if (!subclassed_)
            TabulonMessage::install(*this);
    } else if (subclassed_) {
        TabulonMessage::remove(*this);
    }
}

} // namespace tabulon
