#pragma once

#include <QString>
#include <memory>

struct pg_conn;

// A connection of a test's own to a database server, beside the program's: to set the server
// up (a trigger), to watch it, or to check what it holds.
class ServerSession {
public:
    ServerSession() = default; // no connection: isOpen() is false
    explicit ServerSession(const QString& url);

    bool isOpen() const;
    // Why the connection or the last statement failed, in the server's words.
    QString error() const { return error_; }

    // Runs `sql` (one or more statements); false with error() when the server refuses it.
    bool run(const QString& sql);
    // The first value of the first row `sql` returns; a null text when none, or refused
    // (error() says why).
    QString value(const QString& sql);

private:
    std::unique_ptr<pg_conn, void (*)(pg_conn*)> connection_{nullptr, nullptr};
    QString error_;
};
