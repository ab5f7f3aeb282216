#pragma once

#include <QObject>
#include <QVariantMap>

#include <functional>

// Polls the community notice list for the container's unread marks, one request at a time: a
// poll asked for while one is in flight is dropped, and without a network none is sent.
class NoticePoll : public QObject
{
    Q_OBJECT
public:
    explicit NoticePoll(QObject* parent = nullptr);

    // The reply's data; runs before the poll counts as finished.
    void setDataHandler(std::function<void(const QVariantMap& data)> handler) { m_onData = std::move(handler); }
    // Another device took the session over.
    void setSessionKickedHandler(std::function<void()> handler) { m_onKicked = std::move(handler); }

    void getSystemMessage();
    // 1 while a request is in flight, else 0.
    int requestFromServerCount() const { return m_requestFromServerCount; }

private:
    int m_requestFromServerCount = 0;
    std::function<void(const QVariantMap&)> m_onData;
    std::function<void()> m_onKicked;
};
