#pragma once

#include "support/SignedInScreenFixture.h"

#include <QPointer>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class ViewController;

// Circle screens in a real window on a scripted server, the owner (server id 1024) signed in.
class CircleScreenFixture : public SignedInScreenFixture
{
protected:
    static inline const QString kListPath = QStringLiteral("/api/v5/healths/club_list.json");
    static inline const QString kDetailPath = QStringLiteral("/api/v5/healths/club_detail.json");
    static inline const QString kPremisePath = QStringLiteral("/api/v5/healths/club_join_premise.json");
    static inline const QString kJoinExitPath = QStringLiteral("/api/v5/healths/club_join_exit_save.json");
    static inline const QString kFeedPath = QStringLiteral("/api/v5/healths/club_expert_index.json");

    bool activatesWindow() const override { return true; }

    void answer(const QString& path, const QVariant& data, int delayMilliseconds = 0);
    void answerPost(const QString& path, const QVariant& data = QVariantMap(), int delayMilliseconds = 0);
    void refuse(const QString& path, const QString& message, const QByteArray& verb = "GET", int code = 40300);

    // A circle dictionary as the server sends it.
    static QVariantMap circleDic(int id, int clubType, int status, int purview, int members = 10);
};
