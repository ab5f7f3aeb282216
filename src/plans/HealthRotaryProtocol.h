#pragma once

#include <QString>

// What the meal wheel tells its user: the name of the meal under the pointer, at every lift of
// the finger and once as the wheel is made.
class HealthRotaryProtocol
{
public:
    virtual ~HealthRotaryProtocol() = default;
    virtual void wheelDidChangeValue(const QString& name) = 0;
};
