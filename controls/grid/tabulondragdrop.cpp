#include "controls/grid/tabulondragdata.h"

#include "controls/grid/tabulon.h"

#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>

using platform::Variant;

namespace tabulon {

namespace {

// Drop effects: the platform's values, which are those of Qt's drop actions.
constexpr std::int32_t kEffectCopy = 1;
constexpr std::int32_t kEffectMove = 2;
constexpr std::int32_t kEffectLink = 4;
constexpr std::int32_t kEffects = kEffectCopy | kEffectMove | kEffectLink;

// States of a drag over the control.
constexpr std::int16_t kDragEnter = 0;
constexpr std::int16_t kDragLeave = 1;
constexpr std::int16_t kDragOver = 2;

const QString kImageType = QStringLiteral("application/x-qt-image");
const QString kColorType = QStringLiteral("application/x-color");

std::int32_t effectsOf(Qt::DropActions actions)
{
    return static_cast<std::int32_t>(actions.toInt()) & kEffects;
}

std::int16_t buttonsOf(Qt::MouseButtons buttons)
{
    std::int16_t held = 0;
    if (buttons & Qt::LeftButton)
        held |= 1;
    if (buttons & Qt::RightButton)
        held |= 2;
    if (buttons & Qt::MiddleButton)
        held |= 4;
    return held;
}

std::int16_t shiftOf(Qt::KeyboardModifiers modifiers)
{
    std::int16_t held = 0;
    if (modifiers & Qt::ShiftModifier)
        held |= 1;
    if (modifiers & Qt::ControlModifier)
        held |= 2;
    if (modifiers & Qt::AltModifier)
        held |= 4;
    return held;
}

// The action a drop takes after the host chose its effects: the proposed one when the
// host allows it, else the first it allows among those the source offers.
Qt::DropAction chosenAction(std::int32_t effect, Qt::DropActions possible, Qt::DropAction proposed)
{
    const Qt::DropActions allowed = Qt::DropActions::fromInt(effect & kEffects) & possible;
    if (allowed & proposed)
        return proposed;
    for (Qt::DropAction action : {Qt::CopyAction, Qt::MoveAction, Qt::LinkAction}) {
        if (allowed & action)
            return action;
    }
    return Qt::IgnoreAction;
}

void answer(QDropEvent* event, std::int32_t effect)
{
    const Qt::DropAction action = chosenAction(effect, event->possibleActions(), event->proposedAction());
    event->setDropAction(action);
    event->setAccepted(action != Qt::IgnoreAction);
}

// The dropped data as a data object of its own, so that the host may keep it after the
// drop is over.
platform::DataObjectPtr copyOf(const QMimeData* source)
{
    auto copy = std::make_shared<QMimeData>();
    if (!source)
        return copy;
    for (const QString& format : source->formats()) {
        if (format == kImageType)
            copy->setImageData(source->imageData());
        else if (format == kColorType)
            copy->setColorData(source->colorData());
        else
            copy->setData(format, source->data(format));
    }
    return copy;
}

} // namespace

TabulonDragData::TabulonDragData(Tabulon& grid, const Variant& dataObject)
    : grid_(&grid), dataObject_(dataObject), data_(dataObject.toDataObject())
{
}

QStringList TabulonDragData::formats() const
{
    return data_->formats();
}

std::int16_t TabulonDragData::clipboardFormat(const QString& mimeType)
{
    if (mimeType == QLatin1String("text/plain"))
        return 1;
    if (mimeType == kImageType)
        return 2;
    if (mimeType == QLatin1String("text/uri-list"))
        return 15;
    if (mimeType == QLatin1String("text/rtf"))
        return -16639;
    return 0;
}

QVariant TabulonDragData::retrieveData(const QString& mimeType, QMetaType type) const
{
    Q_UNUSED(type);
    if (!data_->hasFormat(mimeType))
        return {};
    const bool image = mimeType == kImageType;
    const bool declaredOnly = image ? data_->imageData().isNull() : data_->data(mimeType).isEmpty();
    const std::int16_t format = clipboardFormat(mimeType);
    if (declaredOnly && format != 0 && grid_) {
        Variant asked = dataObject_;
        std::int16_t askedFormat = format;
        grid_->interact([&] { grid_->provideDragData(asked, askedFormat); });
    }
    if (image)
        return data_->imageData();
    if (mimeType == kColorType)
        return data_->colorData();
    return data_->data(mimeType);
}

void Tabulon::provideDragData(Variant& dataObject, std::int16_t& format)
{
    pointer_.dragCandidate = false;
    raiseOLESetData(dataObject, format);
}

void Tabulon::startDrag()
{
    Variant dataObject(std::make_shared<QMimeData>());
    std::int32_t allowedEffects = kEffectCopy | kEffectMove;
    raiseOLEStartDrag(dataObject, allowedEffects);
    // Whatever the host's start-of-drag did, the button's release belongs to the drag.
    pointer_.dragCandidate = false;
    // A host that took the data object away or allowed no effect cancels the drag.
    if (dataObject.type() != Variant::DataObject || !dataObject.toDataObject() || (allowedEffects & kEffects) == 0)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(new TabulonDragData(*this, dataObject));
    drag->exec(Qt::DropActions::fromInt(allowedEffects & kEffects));
}

Variant Tabulon::draggedData() const
{
    // Moves and leaves come after an entry, which kept the data; an empty object stands
    // in should one come without.
    return Variant(pointer_.dropData ? pointer_.dropData : std::make_shared<QMimeData>());
}

std::int32_t Tabulon::forwardDragOver(QDropEvent* event, std::int16_t state)
{
    Variant dataObject = draggedData();
    std::int32_t effect = effectsOf(event->possibleActions());
    std::int16_t button = buttonsOf(event->buttons());
    std::int16_t shift = shiftOf(event->modifiers());
    interact([&] { raiseOLEDragOver(dataObject, effect, button, shift, currentCol_, currentRow_, state); });
    return effect;
}

void Tabulon::dragEnterEvent(QDragEnterEvent* event)
{
    pointer_.dropData = copyOf(event->mimeData());
    answer(event, forwardDragOver(event, kDragEnter));
    // The grid hears every further move of this drag, whatever the host answered now:
    // its answer may change with the keys held.
    event->accept();
}

void Tabulon::dragMoveEvent(QDragMoveEvent* event)
{
    answer(event, forwardDragOver(event, kDragOver));
}

void Tabulon::dragLeaveEvent(QDragLeaveEvent* event)
{
    Q_UNUSED(event);
    Variant dataObject = draggedData();
    std::int32_t effect = 0;
    std::int16_t button = buttonsOf(QGuiApplication::mouseButtons());
    std::int16_t shift = shiftOf(QGuiApplication::keyboardModifiers());
    std::int16_t state = kDragLeave;
    interact([&] { raiseOLEDragOver(dataObject, effect, button, shift, currentCol_, currentRow_, state); });
    pointer_.dropData.reset();
}

void Tabulon::dropEvent(QDropEvent* event)
{
    Variant dataObject(pointer_.dropData ? pointer_.dropData : copyOf(event->mimeData()));
    std::int32_t effect = effectsOf(event->possibleActions());
    std::int16_t button = buttonsOf(event->buttons());
    std::int16_t shift = shiftOf(event->modifiers());
    interact([&] { raiseOLEDragDrop(dataObject, effect, button, shift, currentCol_, currentRow_); });
    answer(event, effect);
    pointer_.dropData.reset();
}

} // namespace tabulon
