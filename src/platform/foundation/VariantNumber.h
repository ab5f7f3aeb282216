#pragma once

class QVariant;

namespace VariantNumber {
// Whether the value holds a number of any width, a truth value included, rather than a text or
// anything else.
bool is(const QVariant& value);
}
