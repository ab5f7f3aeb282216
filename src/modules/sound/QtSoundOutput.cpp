#include "modules/sound/QtSoundOutput.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include <memory>

bool QtSoundOutput::hasAudioOutput() const
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

void QtSoundOutput::play(const QString& wavPath, int patienceMs, QObject* owner, std::function<void(bool heard)> finished)
{
    auto* effect = new QSoundEffect(owner);
    auto done = std::make_shared<bool>(false);
    auto finish = [effect, done, finished](bool heard) {
        if (*done)
            return;
        *done = true;
        effect->deleteLater();
        finished(heard);
    };
    connect(effect, &QSoundEffect::statusChanged, effect, [effect, finish, done] {
        if (*done)
            return;
        if (effect->status() == QSoundEffect::Error)
            finish(false);
        else if (effect->status() == QSoundEffect::Ready && !effect->isPlaying())
            effect->play();
    });
    connect(effect, &QSoundEffect::playingChanged, effect, [effect, finish] {
        if (!effect->isPlaying() && effect->status() == QSoundEffect::Ready)
            finish(true);
    });
    effect->setSource(QUrl::fromLocalFile(wavPath));
    if (effect->status() == QSoundEffect::Ready)
        effect->play();
    // A backend that never answers must not keep the caller waiting for ever.
    QTimer::singleShot(patienceMs, effect, [finish] { finish(true); });
}
