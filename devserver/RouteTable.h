#pragma once

#include "ApiReply.h"
#include "ApiRequest.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>

// Which handler answers a verb and a path. Each endpoint group adds its routes once at start;
// a path registered under another verb is refused as such, an unknown one as not found.
// Prefix routes serve a whole tree (the stored files). A verb and path added twice throws.
class RouteTable
{
public:
    using Handler = std::function<ApiReply(const ApiRequest&)>;

    void add(const QByteArray& verb, const QString& path, Handler handler);
    void addPrefix(const QByteArray& verb, const QString& prefix, Handler handler);

    // A body limit of one route, below the server's own: a larger body is refused unread.
    void limitBody(const QByteArray& verb, const QString& path, qsizetype bytes);
    // The route's own body limit, or -1.
    qsizetype bodyLimit(const QByteArray& verb, const QString& path) const;

    ApiReply dispatch(const ApiRequest& request) const;
    bool contains(const QByteArray& verb, const QString& path) const;
    // Every verb and path added (not the prefixes), by path.
    QList<QPair<QByteArray, QString>> entries() const;
    int size() const { return int(m_routes.size()); }

private:
    static QString keyOf(const QByteArray& verb, const QString& path);

    QHash<QString, Handler> m_routes;
    QHash<QString, QList<QByteArray>> m_verbsByPath;
    QHash<QString, qsizetype> m_bodyLimits;
    QList<std::tuple<QByteArray, QString, Handler>> m_prefixes;
};
