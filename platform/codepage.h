#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace platform {

// The system's ANSI code page, fixed to CP936: stored password digests depend on it.
// A character the code page cannot represent becomes '?', as the platform conversion does.
QByteArray toAnsi(const QString& text);
QString fromAnsi(const QByteArray& bytes);

} // namespace platform
