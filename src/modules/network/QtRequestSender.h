#pragma once

class QNetworkAccessManager;
class QNetworkReply;
struct HttpRequest;

// Sends an app's request with a Qt Network manager, on the manager's thread. Qt follows no
// redirect: the reader does (HttpRedirect).
namespace QtRequestSender {

QNetworkReply* send(QNetworkAccessManager* manager, const HttpRequest& request);

// Whether Qt starts the request inside `send`, as it does when it is handed no body (a GET, or
// another verb without a body); one with a body, even an empty one, starts from Qt's next queued
// call on the manager's thread.
bool startsWithinSend(const HttpRequest& request);

} // namespace QtRequestSender
