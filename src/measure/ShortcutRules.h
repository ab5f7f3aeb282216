#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>

// Who may use the measuring screen's shortcuts, and which plan page a reply opens.
struct ShortcutRules
{
    enum class Gate { Go, Alert, Busy };
    struct Decision
    {
        Gate gate = Gate::Go;
        QString alert;
    };

    // The logo: visitors get an alert instead of the fan.
    static Decision logo(bool visitor);
    // The 21-day plan and the diet and sports diary are for the account owner, one request at a
    // time, and only online.
    static Decision plan(bool visitor, const QString& usertype, bool requestInFlight, bool reachable);
    static Decision diary(bool visitor, const QString& usertype, bool requestInFlight, bool reachable);
    // Only the owner asks whether the plan shortcut should flash.
    static bool asksForFlashing(bool visitor, const QString& usertype);
    static bool flashes(const QVariantMap& reply);

    enum class PlanPage { None, NoMeasurements, Start, PhaseReport, ShowData, Edit, ChooseData };
    // By the reply's "quickly_flag" (missing counts as 0).
    static PlanPage planPage(const QVariantMap& reply);
    // The page a reply opens and the properties it is opened with; an empty name for none.
    static QString planPageName(PlanPage page);
    static QVariantMap planPageProperties(PlanPage page, const QVariantMap& reply, const QDate& today);
};
