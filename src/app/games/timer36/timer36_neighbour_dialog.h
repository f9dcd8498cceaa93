#pragma once

#include "ui/paint/coin_painter.h"

#include <QHash>
#include <QRectF>
#include <QSizeF>
#include <QWidget>
#include <optional>
#include <vector>

namespace kavra {

struct AppContext;
class Timer36Controller;

namespace timer36 {

// The fields of the race track in the track's own frame (the track's area is `area`, the
// screen `screen`): the four sector fields inside the oval and the 37 pocket fields around it.
struct TrackField {
    int code = 0;
    QRectF box;
    bool pocket = false;
};
std::vector<TrackField> trackFields(QSizeF area, QSizeF screen);
// The field under a point of the track; pocket fields lie over the sectors' edges and win.
std::optional<int> trackCodeAt(const std::vector<TrackField>& fields, QPointF point);

}  // namespace timer36

// The track of the neighbour dialog: its picture, the tap fields and the coins of the bets
// placed on them.
class TimerNeighbourTrack final : public QWidget {
    Q_OBJECT
public:
    TimerNeighbourTrack(Timer36Controller& controller, AppContext& ctx, QSizeF screen,
                        QWidget* parent = nullptr);

    const std::vector<timer36::TrackField>& fields() const { return fields_; }
    QRectF fieldBox(int code) const;
    // Where a field's coin is drawn: centred on the field, moved in just enough to lie wholly
    // inside the track's area (the pockets at the ends sit against its edges).
    QRectF coinRect(int code) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    // The keyboard's ring over the fields: arrows move it along the track as it is drawn,
    // Enter and Space tap the ringed field.
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

public:
    // The ringed field's code, and the name a screen reader reads for a field.
    int ringCode() const;
    QString fieldName(int code) const;

private:
    const QPixmap& picture(const QString& asset);
    void ringMoved();
    size_t ring_ = 0;  // index into fields_

    Timer36Controller& controller_;
    AppContext& ctx_;
    QSizeF screen_;
    std::vector<timer36::TrackField> fields_;
    paint::CoinPainter coins_;
    QHash<QString, QPixmap> pictures_;
    std::optional<int> pressed_;
};

// The neighbour bets dialog: a close picture over the race track. Every field places the
// selected chip through the controller, with all its checks (and takes the bet back in remove
// mode); only the close picture dismisses the dialog.
class TimerNeighbourDialog final : public QWidget {
    Q_OBJECT
public:
    TimerNeighbourDialog(Timer36Controller& controller, AppContext& ctx, QWidget* parent = nullptr);
    static TimerNeighbourDialog* open(Timer36Controller& controller, AppContext& ctx);

    TimerNeighbourTrack& track() { return *track_; }
    QWidget* closeButton() const { return close_; }

private:
    TimerNeighbourTrack* track_;
    QWidget* close_;
};

}  // namespace kavra
