#pragma once

#include "platform/variant.h"

#include <QMimeData>
#include <QPointer>

namespace tabulon {

class Tabulon;

// What a drag started by the grid hands to the drop target: the data object the host
// filled in OLEStartDrag. A format the host declared without its data (an empty entry)
// is asked of the host through OLESetData when the target first reads it.
class TabulonDragData final : public QMimeData {
    Q_OBJECT

public:
    // `dataObject` must hold a data object (TypeMismatch otherwise).
    TabulonDragData(Tabulon& grid, const platform::Variant& dataObject);

    QStringList formats() const override;

    // The automation clipboard format of a MIME type (text 1, bitmap 2, files 15, rich
    // text -16639), 0 for a type without one.
    static std::int16_t clipboardFormat(const QString& mimeType);

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    QPointer<Tabulon> grid_;
    platform::Variant dataObject_;
    platform::DataObjectPtr data_;
};

} // namespace tabulon
