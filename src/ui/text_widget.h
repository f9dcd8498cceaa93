#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

#include "ui/paint/layer_cache.h"

namespace kavra {

struct TextStyle {
    double size = 14;
    QColor color = Qt::white;
    QString family = QStringLiteral("roboto");
    int weight = 400;  // CSS-like 100..900
    double letterSpacing = 0;
    int maxLines = 0;  // 0: no limit; otherwise the last line ends with an ellipsis
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool shadow = false;  // a black shadow with blur radius 1

    QFont font() const;
};

// Text drawn in one style; wraps at the widget's width and elides after maxLines. What it is
// given is kept as shownText() makes it (bounded, without invisible controls), so text from
// outside can be handed to it as it came.
class TextWidget : public QWidget {
    Q_OBJECT
public:
    TextWidget(QString text, TextStyle style, QWidget* parent = nullptr);

    void setText(const QString& text);
    // The text as shown (see shownText()).
    const QString& text() const { return text_; }
    const TextStyle& style() const { return style_; }
    void setStyle(const TextStyle& style);
    // The lines as they are drawn at the current width, after eliding.
    QStringList laidOutLines() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QStringList layoutLines(int width) const;
    void paintText(QPainter& p);

    QString text_;
    TextStyle style_;
    // The text as drawn: laying out and drawing glyphs costs more than a blit, and animations
    // around a text repaint it often.
    paint::LayerCache drawn_;
};

// The shared text helper: a text in the given size with white, "roboto", weight 400, no letter
// spacing and start alignment unless the style says otherwise.
TextWidget* textWidget(const QString& text, double size, TextStyle style = {},
                       QWidget* parent = nullptr);

}  // namespace kavra
