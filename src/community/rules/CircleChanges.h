#pragma once

class ChangeNotice;

// A circle its maker changed (its name, declaration or background), posted once the server has
// taken the change, whether or not the page that sent it is still there: the screens that show
// the circle read it again.
class CircleChanges
{
public:
    static ChangeNotice& notice();
};
