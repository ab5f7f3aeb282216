// A long answer's file: what is written comes back whole, from the file and from a descriptor of
// its own; the file takes no name in its folder; a write past its bound or a folder that is not
// there is a failure with its reason, never an answer cut short.
#include "AnswerFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

TEST(AnswerFileTest, WhatIsWrittenComesBackWholeFromAFileThatTakesNoName)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString error;
    const std::shared_ptr<AnswerFile> file = AnswerFile::create(folder.path(), 1 << 20, &error);
    ASSERT_TRUE(file) << error.toStdString();
    const QByteArray piece = QByteArray("{\"data\":").append(QByteArray(100000, 'x'));
    ASSERT_TRUE(file->append(piece));
    ASSERT_TRUE(file->append("}"));
    EXPECT_EQ(file->size(), piece.size() + 1);
    EXPECT_EQ(file->readAll(), piece + "}");
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
        << "nothing is left behind in the data folder";

    // Whoever sends it reads it through a descriptor of his own, from its start.
    const int sent = file->newDescriptor();
    ASSERT_GE(sent, 0);
    QByteArray read(file->size(), '\0');
    EXPECT_EQ(::pread(sent, read.data(), size_t(read.size()), 0), file->size());
    ::close(sent);
    EXPECT_EQ(read, piece + "}");
}

TEST(AnswerFileTest, AWritePastItsBoundOrNoFolderFailsWithItsReason)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString error;
    const std::shared_ptr<AnswerFile> file = AnswerFile::create(folder.path(), 10, &error);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->append("0123456789"));
    EXPECT_FALSE(file->append("a"));
    EXPECT_FALSE(file->append("")) << "a file past its bound stays refused";
    EXPECT_EQ(file->newDescriptor(), -1) << "a file cut short is never sent";
    EXPECT_TRUE(file->readAll().isEmpty());

    const QString missing = folder.filePath(QStringLiteral("gone"));
    EXPECT_FALSE(AnswerFile::create(missing, 10, &error));
    EXPECT_TRUE(error.contains(missing)) << error.toStdString();
}
