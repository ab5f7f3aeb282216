#pragma once

#include <QUrl>

class HttpReply;

// Downloads of addresses that servers hand out: http and https only (a "file:" address would
// copy a local file), and no more bytes than the caller allows.
namespace DownloadRules {

bool isDownloadable(const QUrl& url);

// Aborts `reply` once it announces or has delivered more than `maximumBytes`.
void capSize(HttpReply* reply, qint64 maximumBytes);
bool wasTooLarge(const HttpReply* reply);

} // namespace DownloadRules
