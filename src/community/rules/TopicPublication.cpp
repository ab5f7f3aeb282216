#include "community/rules/TopicPublication.h"

#include "platform/foundation/NumberText.h"

void TopicPublication::resetPictures(int count)
{
    m_keys = QStringList(QList<QString>(qMax(0, count)));
}

bool TopicPublication::begin()
{
    if (m_running)
        return false;
    m_running = true;
    m_saving = false;
    ++m_attempt;
    return true;
}

QList<int> TopicPublication::missingPictures() const
{
    QList<int> missing;
    for (int i = 0; i < m_keys.size(); ++i) {
        if (m_keys.at(i).isEmpty())
            missing.append(i);
    }
    return missing;
}

TopicPublication::Upload TopicPublication::uploadFinished(int attempt, int picture, const QString& key)
{
    if (m_saving || attempt != m_attempt || picture < 0 || picture >= m_keys.size())
        return Upload::Ignored;
    // A key that arrives after its attempt failed is kept for the next "发送", which then need
    // not upload that picture again; it never starts a save.
    if (!m_running) {
        if (!key.isEmpty())
            m_keys[picture] = key;
        return Upload::Ignored;
    }
    if (key.isEmpty()) {
        end();
        return Upload::Failed;
    }
    m_keys[picture] = key;
    return missingPictures().isEmpty() ? Upload::AllUploaded : Upload::Waiting;
}

void TopicPublication::end()
{
    m_running = false;
    m_saving = false;
}

QString TopicPublication::imageList() const
{
    return m_keys.join(u',');
}

QVariantMap TopicPublication::saveParameters(const QString& accountName, const QString& userId, const QString& clubId,
                                             const QString& content, const QString& imageList,
                                             const QVariantList& remindedPeople)
{
    QVariantMap parameters{{QStringLiteral("account_name"), accountName},
                           {QStringLiteral("user_id"), userId},
                           {QStringLiteral("club_id"), clubId},
                           {QStringLiteral("content"), content}};
    if (!imageList.isEmpty())
        parameters.insert(QStringLiteral("img_list"), imageList);
    QStringList ids;
    for (const QVariant& person : remindedPeople)
        ids.append(QString::number(NumberText::integerValue(person.toMap().value(QStringLiteral("user_id")))));
    if (!ids.isEmpty())
        parameters.insert(QStringLiteral("user_list"), ids.join(u','));
    return parameters;
}
