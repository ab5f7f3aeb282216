#pragma once

#include <QString>
#include <QVariantList>

#include <optional>

// The per-phone limit on verification codes: at most 3 codes in a window of 600 s that opens
// with its first code. Documents/"identifyingCode" holds one IdentifyingCodeRecord per phone
// (identifyingCodePhone, identifyingCodeCount "%d", identifyingCodeExpirationDate "%lld" seconds
// since 1970), in the order the phones were first counted. Every page that asks for codes shares
// it, and it survives signing out.
class IdentifyingCodeTool
{
public:
    static constexpr int codesPerWindow = 3;
    static constexpr int windowSeconds = 600;

    static QString getIdentifyingCodeInformationPath();
    static void saveIdentifyingCodeInformation(const QVariantList& records);
    // Nothing when the file is missing or holds no array.
    static std::optional<QVariantList> getIdentifyingCodeInformation();

    // Refused only while the phone's window is open and 3 codes are counted in it.
    static bool verifyCanSendWithPhone(const QString& phone);
    // Counts one code sent to the phone: a new record, one more in the open window, or, once 3
    // are counted, a new window.
    static void updateIdentifyingCodeInformationWithPhone(const QString& phone);
};
