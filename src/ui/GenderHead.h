#pragma once

#include <QString>

// The head picture of someone without one of his own: by gender, 0 a woman, any other value a man.
namespace GenderHead {

QString imageName(int gender);

} // namespace GenderHead
