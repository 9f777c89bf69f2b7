/*
 * Finds and checks the PostgreSQL server address that stockry.conf may hold. serverSetting walks
 * the candidate files in order and reads only the first one that exists. serverSettingOf parses
 * its URL and refuses a malformed address or a password with DatabaseError. Query items override
 * the host, port, database and user taken from the URL, and any other item is kept as
 * "name=value", with all of them joined by ';'.
 */
#include "stock/database/serversetting.h"

#include "stock/database/databaseerror.h"
#include "stock/database/warehousefiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

namespace stock {

namespace {

const QString kFileName = QStringLiteral("stockry.conf");

DatabaseError unusable(const QString& url, const QString& why)
{
    return DatabaseError(QStringLiteral("stockry.conf 中的服务器地址“%1”不能使用：%2").arg(url, why));
}

} // namespace

QStringList serverSettingFiles()
{
    const QString userFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return {QDir(applicationFolder()).filePath(kFileName), QDir(userFolder).filePath(kFileName)};
}

std::optional<ServerSetting> serverSetting()
{
    for (const QString& file : serverSettingFiles()) {
        // A missing file is skipped, but the first file present ends the search even when it sets
        // no URL: an empty URL there means files, and the next file is not read.
        if (!QFileInfo(file).isFile())
            continue;
        const QSettings settings(file, QSettings::IniFormat);
        // An INI value with a comma comes back as a list: it is one URL all the same.
        const QVariant value = settings.value(QStringLiteral("server/url"));
        const QString url =
            (value.typeId() == QMetaType::QStringList ? value.toStringList().join(u',') : value.toString()).trimmed();
        if (url.isEmpty())
            return std::nullopt;
        return serverSettingOf(url);
    }
    return std::nullopt;
}

ServerSetting serverSettingOf(const QString& url)
{
    // In StrictMode a malformed address is marked invalid rather than repaired, so it fails here
    // with the expected form in the message.
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() ||
        (parsed.scheme() != QLatin1String("postgresql") && parsed.scheme() != QLatin1String("postgres")))
        throw unusable(url, QStringLiteral("应为 postgresql://用户@主机:端口/数据库 的形式。"));
    const QUrlQuery query(parsed);
    // A password in the configuration would lie in the clear in a file anyone at the desk can read.
    if (!parsed.password().isEmpty() || query.hasQueryItem(QStringLiteral("password")))
        throw unusable(QStringLiteral("%1://%2").arg(parsed.scheme(), parsed.host()),
                       QStringLiteral("地址中写有密码。密码不能明文写在配置文件里，请写入 PostgreSQL 的密码文件 "
                                      "~/.pgpass，或使用服务器自己的认证方式。"));
    ServerSetting setting;
    setting.url = url;
    setting.host = parsed.host();
    // QUrl gives -1 when the URL has no port, which passes the check below as the default. A query
    // item such as port=abc gives toInt() 0 and is refused.
    setting.port = parsed.port();
    // The leading '/' of the path is dropped: "/stock" gives "stock", while "/a/b" leaves "a/b",
    // which is refused below.
    setting.database = parsed.path().mid(1);
    setting.user = parsed.userName();
    QStringList options;
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (name == QLatin1String("host"))
            setting.host = value;
        else if (name == QLatin1String("port"))
            setting.port = value.toInt();
        else if (name == QLatin1String("dbname"))
            setting.database = value;
        else if (name == QLatin1String("user"))
            setting.user = value;
        else if (value.contains(u';'))
            throw unusable(url, QStringLiteral("选项 %1 的值中不能有分号。").arg(name));
        else
            options.append(name + u'=' + value);
    }
    if (setting.port == 0 || setting.port > 65535)
        throw unusable(url, QStringLiteral("端口无效。"));
    if (setting.database.contains(u'/'))
        throw unusable(url, QStringLiteral("数据库名中不能有“/”。"));
    setting.options = options.join(u';');
    return setting;
}

} // namespace stock
