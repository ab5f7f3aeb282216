#pragma once

class QNetworkAccessManager;
class QNetworkReply;
struct HttpRequest;

// Sends an app's request with a Qt Network manager, on the manager's thread. Qt follows no
// redirect: the reader does (HttpRedirect).
namespace QtRequestSender {

QNetworkReply* send(QNetworkAccessManager* manager, const HttpRequest& request);

} // namespace QtRequestSender
