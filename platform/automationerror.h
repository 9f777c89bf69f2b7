#pragma once

#include <QString>
#include <stdexcept>

namespace platform {

// The error kinds a control member or a variant conversion reports to its caller.
// The numbers are the automation error numbers hosts may show.
enum class ErrorKind {
    Overflow = 6,
    OutOfRange = 9,
    TypeMismatch = 13,
    InvalidUseOfNull = 94,
    // Raised by dispatch itself: an unknown member or a kind of access the member lacks,
    // a required argument left out, more arguments than the member takes.
    MemberNotFound = 438,
    ArgumentNotOptional = 449,
    WrongArgumentCount = 450,
};

class AutomationError : public std::runtime_error {
public:
    explicit AutomationError(ErrorKind kind) : std::runtime_error(describe(kind).toStdString()), kind_(kind) {}

    ErrorKind kind() const { return kind_; }
    int number() const { return static_cast<int>(kind_); }

    static QString describe(ErrorKind kind)
    {
        switch (kind) {
        case ErrorKind::Overflow: return QStringLiteral("溢出");
        case ErrorKind::OutOfRange: return QStringLiteral("下标越界");
        case ErrorKind::TypeMismatch: return QStringLiteral("类型不匹配");
        case ErrorKind::InvalidUseOfNull: return QStringLiteral("无效使用 Null");
        case ErrorKind::MemberNotFound: return QStringLiteral("对象不支持该属性或方法");
        case ErrorKind::ArgumentNotOptional: return QStringLiteral("参数不可选");
        case ErrorKind::WrongArgumentCount: return QStringLiteral("错误的参数个数或无效的属性赋值");
        }
        return {};
    }

private:
    ErrorKind kind_;
};

} // namespace platform
