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

    // A circle the server may now show otherwise than the screens on it do: its members changed,
    // or the server refused a request about it (it may be gone). The circle homes read their
    // circle again, and the one the server no longer shows stops offering what acts on it.
    static ChangeNotice& readAgainNotice();
    static void readAgain();
};
