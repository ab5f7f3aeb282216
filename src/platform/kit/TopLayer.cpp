#include "platform/kit/TopLayer.h"

#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Window.h"

namespace TopLayer {

bool place(QWidget* view)
{
    if (!view)
        return false;
    Window* window = Window::keyWindow();
    if (!window) {
        view->resize(ScreenProfile::width, ScreenProfile::height());
        return false;
    }
    view->setParent(window);
    view->setGeometry(window->rect());
    window->addOverlay(view);
    return true;
}

} // namespace TopLayer
