#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

// The parameters every API request carries beside the endpoint's own: interface and app versions,
// app id, platform, phone model with system version, language, address and, once someone has
// signed in, the account owner's session key.
class PublicParameters
{
public:
    // Writes the set into `parameters` (fixed keys overwrite the caller's; "cellphone_type" is
    // removed for a machine missing from the model table; the stored session key replaces the
    // caller's only when there is one).
    static void addTo(QVariantMap& parameters);

    // The model name for a machine identifier, or a null QString when the table lacks it.
    static QString modelName(const QString& machine);
    // "<model>-<system version as %.1f>", or a null QString for an unknown machine.
    static QString cellphoneType(const QString& machine, const QString& systemVersion);

    // Where the account owner's session key comes from: by default the owner's row of the local
    // store, read on the calling thread; tests put in their own. An empty source restores it.
    static void setSessionKeySource(std::function<QString()> source);
    static QString sessionKey();

    static constexpr const char* interfaceRevision = "1.2";
    static constexpr const char* appRevision = "3.1.1";
    static constexpr const char* appId = "Quenvar_Bodyfat";
    static constexpr const char* platform = "iphone";
};
