#pragma once

#include "ui/text_widget.h"

#include <QCheckBox>

namespace kavra {

// A check box drawn by hand, so that its mark shows whatever the platform style: a white-rimmed
// box, filled white with a dark tick when marked, and its label in the given text style. The
// whole of it, label included, takes taps.
class TickBox final : public QCheckBox {
    Q_OBJECT
public:
    TickBox(const QString& label, TextStyle style, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void paintEvent(QPaintEvent*) override;

private:
    int boxSide() const;

    TextStyle style_;
};

}  // namespace kavra
