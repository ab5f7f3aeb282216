#pragma once

#include "ui/StartUpPixelFile.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

// The pictures a launch decodes before its first window, listed in a file when the window has
// painted, so the next launch can decode them on a worker while the main thread builds the
// screen. The main thread takes a picture the worker has decoded, waits for the one it is
// decoding, and decodes any other itself. A stale list only costs the worker some time.
// Given the key of a picture's source, the pictures are also kept decoded beside the list
// (StartUpPixelFile): the next launch takes those as they are and decodes only the rest.
class StartUpPictures
{
public:
    // Main thread: the list left by the last launch, and from now on the record of this one's.
    static QStringList startRecording(const QString& listFile, const StartUpPixelFile::SourceKey& sourceKey = {});
    // Main thread, once the first window has painted: writes the list when it changed, or else
    // the pixel file when it lacks a picture this launch decoded; drops what was decoded ahead
    // and never asked for.
    static void finishRecording();
    // Main thread, after finishRecording: the list no longer names the next launch's pictures (the
    // first screen was replaced for good), so it is removed and that launch decodes none ahead
    // and lists its own. A removal that fails leaves a stale list, which only costs the worker time.
    static void forgetList();

    // Main thread, after finishRecording, as a screen replaces the first one for good (signed in
    // or out, the welcome pages done): the list is forgotten, so a run killed from now on leaves
    // none, and the pictures asked for from now on, the library's cached ones too, are recorded
    // as the new screen's, until newScreenPainted().
    static void recordNewScreen();
    // Main thread: the new screen has painted; what it asked for is what a launch opening on
    // such a screen decodes before its first window.
    static void newScreenPainted();
    // Main thread, at the quit: lists the pictures of the new screen recorded last for the next
    // launch, which opens on such a screen, and keeps their pixels where the pixel file lacks
    // them. False, and nothing written, when no new screen has painted since it was recorded.
    static bool leaveNewScreensList();
    // The library, for every picture asked for (cached ones too).
    static void asked(const QString& name, const QImage& image);

    // Worker: decodes `names` in order with `decode`, publishing each.
    template <typename Decode>
    static void decodeAhead(const QStringList& names, Decode decode)
    {
        announce(names);
        QString name;
        while (claimNext(&name))
            publish(name, decode(name));
    }

    // Main thread, for every picture loaded: the early picture when the pixel file or the worker
    // has it.
    static std::optional<QImage> take(const QString& name);
    // Main thread: a picture it decoded itself, for the pixel file.
    static void decoded(const QString& name, const QImage& image);

private:
    static void announce(const QStringList& names);
    static bool claimNext(QString* name);
    static void publish(const QString& name, const QImage& image);
};
