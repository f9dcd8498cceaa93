/*
 * Keeps the ring's fraction, radius and painter settings and hands them to the painter on each
 * paint. The constructor sets its fraction through setPercent() too, so fraction_ is either the
 * initial 0 or a value that passed the check.
 */
#include "ui/widgets/circular_percent_indicator.h"

#include <QLoggingCategory>
#include <QPainter>
#include <cmath>

namespace kavra {

Q_LOGGING_CATEGORY(lcRing, "kavra.ui", QtInfoMsg)

CircularPercentIndicator::CircularPercentIndicator(QColor progress, double lineWidth,
                                                   double fraction, double radius, QWidget* parent)
    : QWidget(parent) {
    painter_.progress = progress;
    setGeometry(radius, lineWidth);
    // A refused starting fraction leaves the ring at 0, with the reason in lastError().
    setPercent(fraction);
}

bool CircularPercentIndicator::setPercent(double fraction) {
    if (const std::optional<QString> refusal = paint::PercentRingPainter::refusal(fraction)) {
        lastError_ = *refusal;
        qCWarning(lcRing) << *refusal;
        return false;
    }
    lastError_.clear();
    if (fraction != fraction_) {
        fraction_ = fraction;
        update();
    }
    return true;
}

void CircularPercentIndicator::setProgressColor(QColor colour) {
    painter_.progress = colour;
    update();
}

void CircularPercentIndicator::setGeometry(double radius, double lineWidth) {
    radius_ = std::max(0.0, radius);
    painter_.lineWidth = lineWidth;
    // Rounded up so the full circle fits: a radius of 20.3 needs 40.6 and gets a side of 41.
    const int side = static_cast<int>(std::ceil(2 * radius_));
    setFixedSize(side, side);
    update();
}

void CircularPercentIndicator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    painter_.paint(p, QRectF(rect()), radius_, fraction_);
}

}  // namespace kavra
