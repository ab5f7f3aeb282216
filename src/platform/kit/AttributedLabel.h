#pragma once

#include <QLabel>

// A label whose text may carry styled ranges. It keeps the plain text apart from the markup, so
// text() styling helpers can always start again from the plain words.
class AttributedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit AttributedLabel(QWidget* parent = nullptr);

    // Plain words, shown as they are (no markup is read from them).
    void setPlainText(const QString& text);
    QString plainText() const { return m_plain; }
    // Rich text of the same words (see LabelHelpers).
    void setAttributedText(const QString& html);

private:
    QString m_plain;
};
