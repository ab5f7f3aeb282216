#pragma once

#include <QString>

// Fetches the holiday splash picture into "holiday.png" in Documents and records the outcome in
// the holiday record's "file_url": the address the file now holds, or "" when the download
// failed. The file is replaced only by a complete picture. Only http and https addresses are
// fetched, and no picture over `maximumBytes` or not whole by its deadline
// (DownloadRules::deadlineMilliseconds).
class HolidaySplashDownload
{
public:
    // Starts at once and returns; the outcome is written on the main thread.
    static void start(const QString& url);

    static QString fileName();  // "holiday.png"

    // 5 s without an answer ends the download as a failure; tests shorten it.
    static int timeoutMilliseconds();
    static void setTimeoutMilliseconds(int milliseconds);
    static constexpr int defaultTimeoutMilliseconds = 5000;

    // A full-screen picture is far smaller.
    static constexpr qint64 maximumBytes = 8LL * 1024 * 1024;
};
