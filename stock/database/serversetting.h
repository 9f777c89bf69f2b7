#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace stock {

// Where the warehouses live when they are kept on a PostgreSQL server instead of in files:
// the setting `url` of the section [server] of stockry.conf, e.g.
//   [server]
//   url=postgresql://storekeeper@db.example:5432/stock
// No password is ever written there: it comes from the server's password file (~/.pgpass)
// or the server's own authentication.
struct ServerSetting {
    QString url;      // as written: names the server in messages
    QString host;     // a host name or address, or the folder of a Unix socket; empty: the default
    int port = -1;    // -1: the default
    QString database; // empty: the user's name, as the server's tools take it
    QString user;     // empty: the system user's name
    QString options;  // further connection options, "name=value;name=value"
};

// The stockry.conf files read, the one that takes precedence first: beside the executable
// (applicationFolder()), then in the user's configuration folder. The first that exists
// is the only one read.
QStringList serverSettingFiles();

// The server setting, or std::nullopt when none is set (the warehouses are files). A setting
// that cannot be used raises DatabaseError saying why: an address that is no postgresql://
// URL, or one that holds a password.
std::optional<ServerSetting> serverSetting();

// One URL read as a ServerSetting; raises DatabaseError as serverSetting().
ServerSetting serverSettingOf(const QString& url);

} // namespace stock
