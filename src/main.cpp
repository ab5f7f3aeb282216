#include "platform/foundation/AppSettings.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Window.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Stands in for the first screen until the start-up sequence is built.
class PlaceholderScreen : public ViewController
{
public:
    PlaceholderScreen()
    {
        setTitle(QStringLiteral("智能人体秤"));
        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(QStringLiteral("Quenvar"), this);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quenvar"));
    QApplication::setOrganizationName(QStringLiteral("Quenvar"));
    NumberText::installCLocale();
    AppSettings::parseArguments(QApplication::arguments());
    if (AppSettings::value(QStringLiteral("screen"), QStringLiteral("QUENVAR_SCREEN")) == QLatin1String("480"))
        ScreenProfile::setHeight(480);

    Window window;
    window.setRootViewController(new NavigationController(new PlaceholderScreen));
    window.show();
    return app.exec();
}
