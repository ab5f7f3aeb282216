#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// A partner application ("我要加盟") as the forms and the progress pages send it: the checks in
// their order with their texts, the request's parameters and the record handed on after the
// server accepted it, and the review steps the record has reached.
class PartnerApplication
{
public:
    enum class Kind { HealthExpert, Institution };

    // What the user typed, as typed (texts are sent without trimming).
    struct Fields
    {
        QString clubName;   // institutions only
        QString content;    // the qualification, or the institution's description
        QString name;       // the form of address
        QString tel;
        // An institution's description still showing its placeholder counts as empty.
        bool descriptionEdited = true;
    };

    // Eleven digits beginning with 1.
    static bool isMobileNumber(const QString& text);
    // The first failed check's alert text, or an empty text when every check passes.
    static QString firstRefusal(Kind kind, const Fields& fields);
    // "request_type" "0" for a health expert, "1" for an institution.
    static QString requestType(Kind kind);
    static QVariantMap parameters(Kind kind, const Fields& fields, const QString& userId);
    // The sent parameters without "user_id", with the reply's "check_status" when it has one.
    static QVariantMap handedRecord(const QVariantMap& sent, const QVariant& replyData);

    // A record with no entries means no application of that kind.
    static bool exists(const QVariantMap& record) { return !record.isEmpty(); }
    // "check_status": review steps reached 1 to 4, 5 when refused; missing or unreadable 0.
    static int checkStatus(const QVariantMap& record);
    static bool isRefused(const QVariantMap& record) { return checkStatus(record) == refusedStatus; }
    static constexpr int refusedStatus = 5;

    enum class Light { Green, Grey, Red };
    static constexpr int stepCount = 4;
    // The four steps' lights and titles for a "check_status".
    static QList<Light> stepLights(int checkStatus);
    static QStringList stepTitles(int checkStatus);
};
