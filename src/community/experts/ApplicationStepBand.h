#pragma once

#include <QList>
#include <QWidget>

class ImageView;
class QLabel;

// The band of the four review steps of a partner application: a light and a title for each,
// green for the steps reached, grey for the rest, and a red fourth light "审核未通过" when the
// application was refused.
class ApplicationStepBand : public QWidget
{
    Q_OBJECT
public:
    ApplicationStepBand(int checkStatus, QWidget* parent);

    int checkStatus() const { return m_checkStatus; }
    QList<ImageView*> lights() const { return m_lights; }
    QList<QLabel*> titles() const { return m_titles; }
    // "green", "grey" or "red" for each light, as drawn.
    QStringList lightNames() const { return m_lightNames; }

private:
    int m_checkStatus;
    QList<ImageView*> m_lights;
    QList<QLabel*> m_titles;
    QStringList m_lightNames;
};
