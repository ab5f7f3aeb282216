#include "platform/foundation/NumberText.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quenvar"));
    QApplication::setOrganizationName(QStringLiteral("Quenvar"));
    NumberText::installCLocale();

    QLabel placeholder(QStringLiteral("Quenvar"));
    placeholder.setAlignment(Qt::AlignCenter);
    placeholder.setFixedSize(320, 568);
    placeholder.show();
    return app.exec();
}
