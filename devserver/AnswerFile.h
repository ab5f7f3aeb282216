#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

// A long answer written to a file as it is read, never held whole in memory: an unnamed file in
// the data folder, gone from the disk once its last descriptor is closed, which the listener
// sends as the client takes it. It holds at most the bytes it was made for: a write past them,
// or one the disk refuses, fails and the answer is given up.
class AnswerFile
{
public:
    // A new empty file in `folder`; null with the reason when none can be made there.
    static std::shared_ptr<AnswerFile> create(const QString& folder, qint64 maxBytes, QString* error);
    ~AnswerFile();
    AnswerFile(const AnswerFile&) = delete;
    AnswerFile& operator=(const AnswerFile&) = delete;

    // Appends `bytes`; false, and the file no longer fit to send, when they do not all go in.
    bool append(QByteArrayView bytes);
    qint64 size() const { return m_size; }
    // A descriptor of its own for the file, for whoever sends it (and closes it); -1 on failure.
    int newDescriptor() const;
    // The whole content, for a caller that answers without a connection; empty when it cannot
    // be read.
    QByteArray readAll() const;

private:
    AnswerFile(int descriptor, qint64 maxBytes) : m_descriptor(descriptor), m_maxBytes(maxBytes) {}

    int m_descriptor;
    qint64 m_maxBytes;
    qint64 m_size = 0;
};
