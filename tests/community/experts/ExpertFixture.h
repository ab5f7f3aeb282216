#pragma once

#include "support/SignedInScreenFixture.h"

#include <QPointer>
#include <QVariantList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class ViewController;

// The expert pages in a real window on a scripted server: the owner (server id 1024) is signed
// in and the theme is fixed.
class ExpertFixture : public SignedInScreenFixture
{
protected:
    static inline const QString kListPath = QStringLiteral("/api/v5/healths/expert_list.json");
    static inline const QString kDetailPath = QStringLiteral("/api/v5/healths/expert_detail.json");
    static inline const QString kFollowPath = QStringLiteral("/api/v5/healths/user_attention.json");
    static inline const QString kSavePath = QStringLiteral("/api/v5/healths/affiliate_save.json");
    static inline const QString kClubExpertsPath = QStringLiteral("/api/v5/healths/club_expert_list.json");

    // A stack whose root is a plain screen, with `screen` pushed on it.
    void pushOnOpener(ViewController* screen, int screenHeight = 568);

    // An entry of an expert list.
    static QVariantMap expertEntry(int id, int relationStatus = 0);
    static QVariantList expertEntries(int from, int count);
    QString saveShot(const QString& name) const;
};
