#include "platform/kit/ScreenProfile.h"

namespace {
int g_height = 568;
}

int ScreenProfile::height() { return g_height; }
bool ScreenProfile::isFourInch() { return g_height == 568; }
void ScreenProfile::setHeight(int points) { g_height = points == 480 ? 480 : 568; }
int ScreenProfile::pageHeight() { return g_height - navigationBarHeight; }
