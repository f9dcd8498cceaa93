#pragma once

#include "ui/paint/shape_painters.h"

#include <QWidget>

namespace kavra {

// The timer ring: a square of twice the radius with an arc from the top, counter-clockwise by
// the fraction of a full circle. The fraction is drawn as it is given, without animation. A
// fraction outside 0..1 is refused: it is not drawn, the ring keeps what it showed, and the
// refusal's text is kept and logged.
class CircularPercentIndicator : public QWidget {
    Q_OBJECT
public:
    CircularPercentIndicator(QColor progress, double lineWidth, double fraction, double radius,
                             QWidget* parent = nullptr);

    // False (and nothing changes) for a fraction outside 0..1.
    bool setPercent(double fraction);
    void setProgressColor(QColor colour);
    void setGeometry(double radius, double lineWidth);
    double percent() const { return fraction_; }
    const QString& lastError() const { return lastError_; }

    static QString refusalText(double fraction) {
        return paint::PercentRingPainter::refusal(fraction).value_or(QString());
    }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    paint::PercentRingPainter painter_;
    double fraction_ = 0;
    double radius_ = 0;
    QString lastError_;
};

}  // namespace kavra
