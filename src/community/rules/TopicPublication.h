#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// One new topic on its way: a storage key per picture, in picture order, and the attempts of
// "发送". Keys of a failed attempt stay for the next one, which uploads only what is missing.
// An attempt that has ended (failed, cancelled, or gone on to its save) ignores every late
// upload answer, so each "发送" saves at most once.
class TopicPublication
{
public:
    enum class Upload { Ignored, Failed, Waiting, AllUploaded };

    // The pictures changed: every key received before is dropped.
    void resetPictures(int count);
    int pictureCount() const { return int(m_keys.size()); }

    // Starts an attempt; false while one runs.
    bool begin();
    bool isRunning() const { return m_running; }
    int attempt() const { return m_attempt; }
    // The pictures the attempt still has to upload.
    QList<int> missingPictures() const;
    // An upload's answer: a key, or an empty key for a failure. A failure ends the attempt.
    Upload uploadFinished(int attempt, int picture, const QString& key);
    // The attempt goes on to its save: later answers of it are ignored.
    void startSaving() { m_saving = true; }
    void end();

    // The keys joined by "," in picture order.
    QString imageList() const;
    const QStringList& keys() const { return m_keys; }

    // The save's parameters: "img_list" only with pictures, "user_list" (the people reminded,
    // their ids as decimal texts) only with people.
    static QVariantMap saveParameters(const QString& accountName, const QString& userId, const QString& clubId,
                                      const QString& content, const QString& imageList,
                                      const QVariantList& remindedPeople);

private:
    QStringList m_keys;
    int m_attempt = 0;
    bool m_running = false;
    bool m_saving = false;
};
