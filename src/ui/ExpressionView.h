#pragma once

#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QWidget>

class Button;

class ExpressionViewDelegate
{
public:
    virtual ~ExpressionViewDelegate() = default;
    virtual void selectedFacialView(const QString& face) {}
    virtual void deleteSelected(const QString& nothing) {}
};

// The emoji keyboard without delete and send keys.
class ExpressionView : public QWidget
{
    Q_OBJECT
public:
    explicit ExpressionView(const QRectF& frame, QWidget* parent = nullptr);

    const QStringList& faces() const { return m_faces; }
    ExpressionViewDelegate* expressionViewDelegate() const { return m_delegate; }
    void setExpressionViewDelegate(ExpressionViewDelegate* delegate) { m_delegate = delegate; }

    // Page and size are not used.
    void loadFacialView(int page, const QSizeF& size);
    void selected(Button* key);

private:
    QStringList m_faces;
    ExpressionViewDelegate* m_delegate = nullptr;
};
