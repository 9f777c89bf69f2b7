#pragma once

#include <QObject>
#include <cstdint>
#include <optional>

class QScrollBar;
class QWheelEvent;

namespace tabulon {

class Tabulon;

// The grid's window procedure, one for all grid instances: the single place where the
// toolkit's wheel and scroll-bar notifications become scroll requests of the grid they
// belong to. Installing it puts it in front of the window's own handling of the wheel
// (the window still gets the notification afterwards) and connects the two scroll bars;
// the instance is found from the window or the bar that received the notification, so
// the procedure holds no reference to any grid.
class TabulonMessage final : public QObject {
    Q_OBJECT

public:
    // Wheel parameters as the platform's wheel message carries them: the turn in
    // the high 16 bits (120 per notch, positive away from the user), the buttons and keys
    // held in the low 16 bits.
    static constexpr std::uint32_t kNotchTowardsUser = 0xFF880000;
    static constexpr std::uint32_t kNotchAwayFromUser = 0x00780000;

    static void install(Tabulon& grid);
    static void remove(Tabulon& grid);

    // The wheel message of `event`; none for a horizontal wheel, which the grid does not
    // handle.
    static std::optional<std::uint32_t> wheelParameter(const QWheelEvent& event);
    // One notch with nothing held scrolls the vertical bar when it is shown, else the
    // horizontal one when that is shown; every other parameter scrolls nothing.
    static void wheel(Tabulon& grid, std::uint32_t parameter);
    // A scroll bar's action (QAbstractSlider::SliderAction) as a scroll request.
    static void scrollBarAction(Tabulon& grid, QScrollBar* bar, int action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TabulonMessage(QObject* parent) : QObject(parent) {}
    static TabulonMessage* procedure();
};

} // namespace tabulon
