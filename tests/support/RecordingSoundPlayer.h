#pragma once

#include "platform/kit/SoundPlayer.h"

#include <QStringList>

// Hears what the app plays: each path in order, each sound ending at once.
class RecordingSoundPlayer : public SoundPlayer
{
public:
    void play(const QString& wavPath, Completion completion) override
    {
        played << wavPath;
        if (completion)
            completion();
    }

    QStringList played;
};
