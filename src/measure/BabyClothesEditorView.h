#pragma once

#include <QVariantMap>
#include <QWidget>

#include <array>
#include <functional>

class TextField;

// The editor of a baby's clothes, trousers and shoes weights: a dimmed layer over the whole
// window with a white panel of three fields, "取消" and "确定". Every change is checked as it is
// typed; "确定" hands the three stored texts on.
class BabyClothesEditorView : public QWidget
{
    Q_OBJECT
public:
    // `stored` is what the baby's file holds (missing keys count as 0).
    BabyClothesEditorView(const QVariantMap& stored, QWidget* window);

    QWidget* panel() const { return m_panel; }
    TextField* field(int row) const { return m_fields.at(size_t(row)); }

    // Confirmed: the dictionary to store. The editor closes itself after either button.
    std::function<void(const QVariantMap& weights)> onConfirm;

    void confirm();
    void cancel();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void checkField(TextField* field);

    QWidget* m_panel = nullptr;
    std::array<TextField*, 3> m_fields{};
};
