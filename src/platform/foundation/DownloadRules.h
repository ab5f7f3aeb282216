#pragma once

#include <QUrl>

class HttpReply;

// Downloads of addresses that servers hand out: http and https only (a "file:" address would
// copy a local file), no more bytes and no longer than the caller allows (HttpTransport applies
// a request's bounds).
namespace DownloadRules {

bool isDownloadable(const QUrl& url);

// Aborts `reply` once it announces or has delivered more than `maximumBytes`.
void capSize(HttpReply* reply, qint64 maximumBytes);
bool wasTooLarge(const HttpReply* reply);

// Aborts `reply` when it has not finished `milliseconds` from now.
void capTime(HttpReply* reply, int milliseconds);
bool wasTooLate(const HttpReply* reply);

// The deadline of every picture and page the app downloads (HttpRequest::deadlineMilliseconds):
// however slowly a host sends, its download ends and frees its connection for the next. Two
// minutes take the largest picture taken in (8 MB) at 560 kbit/s. Tests shorten it.
int deadlineMilliseconds();
void setDeadlineMilliseconds(int milliseconds);
constexpr int defaultDeadlineMilliseconds = 120000;

} // namespace DownloadRules
