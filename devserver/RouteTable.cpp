#include "RouteTable.h"

#include <stdexcept>

QString RouteTable::keyOf(const QByteArray& verb, const QString& path)
{
    return QString::fromLatin1(verb) + u' ' + path;
}

void RouteTable::add(const QByteArray& verb, const QString& path, Handler handler)
{
    // Two groups answering one path would leave only the later one working, unnoticed.
    if (m_routes.contains(keyOf(verb, path)))
        throw std::logic_error("route added twice: " + verb.toStdString() + " " + path.toStdString());
    m_routes.insert(keyOf(verb, path), std::move(handler));
    m_verbsByPath[path].append(verb);
}

void RouteTable::addPrefix(const QByteArray& verb, const QString& prefix, Handler handler)
{
    m_prefixes.append({verb, prefix, std::move(handler)});
}

bool RouteTable::contains(const QByteArray& verb, const QString& path) const
{
    return m_routes.contains(keyOf(verb, path));
}

QList<QPair<QByteArray, QString>> RouteTable::entries() const
{
    QStringList paths = m_verbsByPath.keys();
    paths.sort();
    QList<QPair<QByteArray, QString>> all;
    for (const QString& path : paths)
        for (const QByteArray& verb : m_verbsByPath.value(path))
            all.append({verb, path});
    return all;
}

ApiReply RouteTable::dispatch(const ApiRequest& request) const
{
    // HEAD is answered as GET is; the listener sends the head alone.
    const QByteArray asked = request.verb == "HEAD" ? QByteArray("GET") : request.verb;
    const auto route = m_routes.constFind(keyOf(asked, request.path));
    if (route != m_routes.constEnd())
        return route.value()(request);
    if (m_verbsByPath.contains(request.path))
        return ApiReply::refusal(ApiReply::WrongVerb, RefusalText::wrongVerb).withHttpStatus(405);
    for (const auto& [verb, prefix, handler] : m_prefixes) {
        if (verb == asked && request.path.startsWith(prefix))
            return handler(request);
    }
    return ApiReply::refusal(ApiReply::NotFound, RefusalText::notFound).withHttpStatus(404);
}

void RouteTable::limitBody(const QByteArray& verb, const QString& path, qsizetype bytes)
{
    m_bodyLimits.insert(keyOf(verb, path), bytes);
}

qsizetype RouteTable::bodyLimit(const QByteArray& verb, const QString& path) const
{
    return m_bodyLimits.value(keyOf(verb, path), -1);
}
