#pragma once

#include <QVariantMap>

class ChangeNotice;

// A circle its maker changed (its name, declaration or background), posted once the server has
// taken the change, whether or not the page that sent it is still there: the screens that show
// the circle read it again.
class CircleChanges
{
public:
    static ChangeNotice& notice();
    // Keeps the circle as the server answered the edit and posts the notice.
    static void edited(const QVariantMap& circle);
    // The circle of the last edit, for a screen that shows it to take in.
    static QVariantMap lastEdited();
};
