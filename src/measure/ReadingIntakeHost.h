#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// What the reading intake needs of the measuring screen: its waiting animation, the
// stored-readings cover and chooser, the signs and prompts it shows, and the saving.
class ReadingIntakeHost
{
public:
    enum class BabyPrompt {
        FirstStep,          // weigh again holding the baby
        TooLight,           // the difference is too small: weigh again
        ThreeYearsOrMore,   // the baby is three or older: weigh normally
        ReferenceViews,     // the baby's reference ranges instead of the prompts
    };

    virtual ~ReadingIntakeHost() = default;

    // The waiting animation: started once per weighing, stopped when a reading is taken.
    virtual void setupInitialWeight() = 0;
    virtual void removeani() = 0;

    // The stored-readings cover over the window, and the chooser laid on it.
    virtual void messageWhenGettingSavedData() = 0;
    virtual void messageForHaveSavedTheOnlyOne() = 0;
    virtual bool hasChooseSavedDataBackView() const = 0;
    virtual void removeChooseSavedDataBackView() = 0;
    virtual void showChooseSavedDataViewWithOnlyOneDataFlag(bool onlyOne) = 0;

    virtual void showBluetoothOffSign(bool off) = 0;
    virtual void showBabyPrompt(BabyPrompt prompt) = 0;
    virtual void playBabyFirstStepSound() = 0;
    virtual void playVoiceWhenMeasureDownWithWeight(double weight, double lastWeight) = 0;
    virtual void alertWithMessage(const QString& message) = 0;

    // The person measured now: the visitor while one is stored, else the current user.
    virtual QVariantMap getCurrentUserInfo() = 0;
    // True: save now. False: a confirmation is up and will save the pending reading itself.
    virtual bool isValidData(const QStringList& values, const QVariantMap& userInfo) = 0;
    // True when the reading was stored.
    virtual bool savaMeasuremrnt(const QStringList& values, const std::optional<QDateTime>& saveDate,
                                 const QVariantMap& userInfo, bool needPlayVoice) = 0;
    // Uploads every measurement not uploaded yet.
    virtual void syncMeasurement() = 0;
};
