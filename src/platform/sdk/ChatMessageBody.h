#pragma once

#include <QString>

// One part of a chat message. Only text bodies carry a text; the others stand for a file the
// service keeps (picture, film, place, voice clip, any other file).
struct ChatMessageBody {
    enum class Kind { Text, Image, Video, Location, Voice, File };

    Kind kind = Kind::Text;
    QString text;

    static ChatMessageBody textBody(const QString& text) { return {Kind::Text, text}; }
    static ChatMessageBody ofKind(Kind kind) { return {kind, QString()}; }
};
