#pragma once

#include "platform/automationerror.h"

#include <QDateTime>
#include <QImage>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

class QMimeData;

namespace platform {

// A standard font object's description. Weight and character set are kept apart from
// boldness because the drawing rules use them on their own.
struct Font {
    QString name = QStringLiteral("宋体");
    double size = 9.0; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    int weight = 400;
    int charset = 134;

    bool operator==(const Font&) const = default;
};

// A standard picture object. A picture whose image is null is the "empty picture":
// an object that exists but holds nothing to draw.
struct Picture {
    QImage image;
};
using PicturePtr = std::shared_ptr<const Picture>;

// The drag-and-drop data object: formats with their data, shared by reference like any
// automation object, so that a handler can fill in what the drop target asks for.
using DataObjectPtr = std::shared_ptr<QMimeData>;

// The automation variant. One implementation used by the program, the control library
// and the host layer; conversions follow the automation rules the stored data relies on
// (ties to even, overflow and Null errors).
class Variant {
public:
    enum Type : std::uint8_t {
        Empty,
        Null,
        Boolean,
        Integer, // 16-bit
        Long,    // 32-bit
        Single,
        Double,
        Currency, // 64-bit fixed point, 4 decimals
        Date,     // days since 1899-12-30, time as the fraction
        String,
        FontObject,
        PictureObject, // a null pointer is "Nothing"
        StringArray,
        DataObject,
        Missing, // an optional argument left out
    };

    Variant() = default;
    Variant(bool b) : type_(Boolean) { v_.b = b; }
    Variant(std::int16_t i) : type_(Integer) { v_.i = i; }
    Variant(std::int32_t l) : type_(Long) { v_.l = l; }
    Variant(float f) : type_(Single) { v_.f = f; }
    Variant(double d) : type_(Double) { v_.d = d; }
    Variant(const QString& s) : type_(String), str_(s) {}
    Variant(QString&& s) : type_(String), str_(std::move(s)) {}
    Variant(const char* s) : type_(String), str_(QString::fromUtf8(s)) {}
    Variant(const Font& f);
    Variant(PicturePtr p);
    Variant(const QStringList& list);
    Variant(DataObjectPtr data);

    static Variant null() { return Variant(Null); }
    static Variant missing() { return Variant(Missing); }
    static Variant currency(std::int64_t scaled); // value × 10000
    static Variant date(double oleDate);
    static Variant fromDateTime(const QDateTime& dt);

    Type type() const { return type_; }
    bool isEmpty() const { return type_ == Empty; }
    bool isNull() const { return type_ == Null; }
    bool isMissing() const { return type_ == Missing; }
    bool isString() const { return type_ == String; }
    // The text of a String without copying it (empty for any other type): storing many
    // texts should not pay for a copy of each.
    QStringView stringView() const { return type_ == String ? QStringView(str_) : QStringView(); }
    bool isNumber() const; // Integer, Long, Single, Double or Currency

    // Conversions. Null raises InvalidUseOfNull, a value that cannot convert raises
    // TypeMismatch, a number outside the target range raises Overflow (for dates: outside
    // the years 100 to 9999). The text of a Date outside that range is empty.
    QString toText() const;
    double toDouble() const;
    std::int16_t toInt16() const;
    std::int32_t toInt32() const;
    bool toBool() const;
    std::int64_t toCurrency() const; // value × 10000, rounded half to even
    double toOleDate() const;
    QDateTime toDateTime() const;
    Font toFont() const;
    PicturePtr toPicture() const;
    QStringList toStringList() const;
    DataObjectPtr toDataObject() const;

    // The automation tests: IsNumeric and IsDate.
    bool isNumeric() const;
    bool isDate() const;

    // Same type and same value (objects: same description or same picture object).
    bool sameAs(const Variant& other) const;

private:
    explicit Variant(Type t) : type_(t) {}

    Type type_ = Empty;
    union {
        bool b;
        std::int16_t i;
        std::int32_t l;
        float f;
        double d;
        std::int64_t cy;
    } v_{};
    QString str_;
    std::shared_ptr<const void> obj_;
};

// Numeric helpers shared by every caller that reads or writes numbers as the
// automation conversions do.
std::int16_t roundToInt16(double value);                // ties to even; Overflow outside -32768..32767
std::int32_t roundToInt32(double value);                // ties to even; Overflow outside the 32-bit range
double leadingNumber(const QString& text);              // the number at the start of a text, 0 if none
std::optional<double> parseNumber(const QString& text); // whole text a number (blanks around allowed)
QString generalText(double value);                      // shortest text, up to 15 significant digits
QString generalText(float value);                       // shortest text, up to 7 significant digits
QString currencyText(std::int64_t scaled);

// OLE dates: days since 1899-12-30, the fraction the time of day. Only date() and time()
// of a QDateTime count; fromOleDate hands out a civil date in UTC (see locale.h), or an
// invalid one for a number outside the years 100 to 9999.
double toOleDate(const QDateTime& dt);
QDateTime fromOleDate(double oleDate);

} // namespace platform
Q_DECLARE_METATYPE(platform::Variant)
