#include "chat/ChatVideoConverter.h"

#include "platform/foundation/MainQueue.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QThread>

#include <cmath>

namespace {

const int kConversionTimeoutMs = 5 * 60 * 1000;

struct Programs {
    QString ffmpeg = QStringLiteral("ffmpeg");
    QString ffprobe = QStringLiteral("ffprobe");
};

Programs& programs()
{
    static Programs chosen;
    return chosen;
}

QString run(const QString& program, const QStringList& arguments, bool* ok)
{
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForFinished(kConversionTimeoutMs);
    *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!finished)
        process.kill();
    return QString::fromUtf8(process.readAllStandardOutput());
}

ChatVideoConverter::Result convertNow(const QString& source, const QString& target)
{
    ChatVideoConverter::Result result;
    bool ok = false;
    const QStringList codecs = run(programs().ffprobe,
                                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                    QStringLiteral("stream=codec_name"), QStringLiteral("-of"),
                                    QStringLiteral("csv=p=0"), source},
                                   &ok)
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!ok || codecs.isEmpty()) {
        result.error = QStringLiteral("not a film");
        return result;
    }
    bool copyable = true;
    for (const QString& codec : codecs)
        copyable = copyable && (codec.trimmed() == QLatin1String("h264") || codec.trimmed() == QLatin1String("aac"));
    QStringList arguments{QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), source};
    if (copyable)
        arguments << QStringLiteral("-c") << QStringLiteral("copy");
    else
        arguments << QStringLiteral("-c:v") << QStringLiteral("libx264") << QStringLiteral("-pix_fmt")
                  << QStringLiteral("yuv420p") << QStringLiteral("-c:a") << QStringLiteral("aac");
    // Written beside the target first, so a half-made file never carries the target's name.
    const QString partial = target + QStringLiteral(".part.mp4");
    arguments << QStringLiteral("-movflags") << QStringLiteral("+faststart") << partial;
    run(programs().ffmpeg, arguments, &ok);
    if (!ok || !QFileInfo(partial).size()) {
        QFile::remove(partial);
        result.error = QStringLiteral("conversion failed");
        return result;
    }
    QFile::remove(target);
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        result.error = QStringLiteral("cannot keep the film");
        return result;
    }
    const QString thumbnail = target + QStringLiteral(".jpg");
    run(programs().ffmpeg,
        {QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), target,
         QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-vf"), QStringLiteral("scale=200:-2"), thumbnail},
        &ok);
    const QString duration = run(programs().ffprobe,
                                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                  QStringLiteral("format=duration"), QStringLiteral("-of"), QStringLiteral("csv=p=0"), target},
                                 &ok);
    result.ok = true;
    result.mp4Path = target;
    result.thumbnailPath = QFileInfo::exists(thumbnail) ? thumbnail : QString();
    result.seconds = int(std::ceil(duration.trimmed().toDouble()));
    return result;
}

} // namespace

void ChatVideoConverter::convert(const QString& sourcePath, const QString& mp4Path, QObject* owner,
                                 std::function<void(const Result&)> done)
{
    QPointer<QObject> guard(owner);
    QThread* thread = QThread::create([sourcePath, mp4Path, guard, done] {
        const Result result = convertNow(sourcePath, mp4Path);
        MainQueue::post([guard, done, result] {
            if (guard && done)
                done(result);
        });
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void ChatVideoConverter::setProgram(const QString& ffmpeg, const QString& ffprobe)
{
    programs() = {ffmpeg, ffprobe};
}
