#pragma once

#include "ui/tappable.h"
#include "ui/text_widget.h"

#include <QColor>
#include <QWidget>

namespace kavra {

// A text in a filled box with rounded corners and an optional border; runs its action when
// tapped. The look of the plain text buttons of the wallet screens and dialogs.
class BoxButton : public Tappable<QWidget> {
    Q_OBJECT
public:
    struct Look {
        QColor fill = Qt::transparent;
        QColor border = Qt::transparent;  // transparent: no border
        double borderWidth = 1;
        double radius = 8;  // a radius of half the height or more gives fully round ends
        QMargins padding{16, 8, 16, 8};
        double textHeightFraction = 0;  // above 0: the text size follows the box's height
    };

    BoxButton(QString text, TextStyle style, Look look, std::function<void()> onTap,
              QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    const Look& look() const { return look_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QString text_;
    TextStyle style_;
    Look look_;
};

}  // namespace kavra
