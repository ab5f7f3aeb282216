#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <array>
#include <functional>

class ViewController;

// The stand-in for a screen of a part that is not built yet: a placeholder titled and named
// after the screen, carrying its inputs as Qt properties so that a road through it can be
// followed.
class DestinationPlaceholder
{
public:
    static ViewController* make(const QString& screenName, const QVariantMap& inputs = {});
    // A plain placeholder with a title of its own.
    static ViewController* titled(const QString& title);

    // A maker of such placeholders for an entry whose inputs are named in order.
    template <typename... Inputs>
    static std::function<ViewController*(Inputs...)> carrying(const char* screenName,
                                                             std::array<const char*, sizeof...(Inputs)> inputNames)
    {
        return [screenName, inputNames](Inputs... inputs) {
            const QVariant values[] = {QVariant(), QVariant::fromValue(inputs)...};
            QVariantMap named;
            for (std::size_t i = 0; i < inputNames.size(); ++i)
                named.insert(QLatin1String(inputNames[i]), values[i + 1]);
            return make(QLatin1String(screenName), named);
        };
    }
};
