/*
 * Keeps a bounded text and its style, and wraps, elides and draws the one by the other. Lines are
 * broken in layoutLines() alone: painting, heightForWidth() and laidOutLines() all use it, so the
 * height reported for a width fits the lines drawn at that width. Both setters invalidate the
 * cached drawing before they ask for new geometry and a repaint; without that, paintEvent() could
 * show the old look.
 */
#include "ui/text_widget.h"

#include "ui/shown_text.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>

namespace kavra {

QFont TextStyle::font() const {
    QFont f(family);
    // Rounds to whole pixels (14.5 becomes 15) and stays at 1 or more, because QFont refuses a
    // pixel size of 0.
    f.setPixelSize(std::max(1, static_cast<int>(size + 0.5)));
    f.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
    if (letterSpacing != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return f;
}

TextWidget::TextWidget(QString text, TextStyle style, QWidget* parent)
    : QWidget(parent), text_(shownText(text)), style_(std::move(style)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void TextWidget::setText(const QString& text) {
    QString shown = shownText(text);
    // Compared after cleaning, so a text that differs only in removed characters causes no new
    // layout.
    if (shown == text_) return;
    text_ = std::move(shown);
    drawn_.invalidate();
    updateGeometry();
    update();
    // A text is read as what it says (unless it was given a name), so a figure that changes
    // (a timer, a balance) is news for a screen reader.
    if (accessibleName().isEmpty()) {
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

void TextWidget::setStyle(const TextStyle& style) {
    style_ = style;
    drawn_.invalidate();
    updateGeometry();
    update();
}

QStringList TextWidget::layoutLines(int width) const {
    const QFont font = style_.font();
    const QFontMetricsF fm(font);
    QStringList out;
    const QStringList paragraphs = text_.split(QLatin1Char('\n'));
    for (const QString& para : paragraphs) {
        // Without a width there is nothing to wrap to, so each paragraph stays one line.
        if (width <= 0) {
            out << para;
            continue;
        }
        QTextLayout layout(para, font);
        QTextOption opt;
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(opt);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            out << para.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
        if (para.isEmpty()) out << QString();
    }
    if (style_.maxLines > 0 && out.size() > style_.maxLines) {
        // Everything that does not fit goes into the last allowed line, which is then elided.
        QString rest = out.mid(style_.maxLines - 1).join(QLatin1Char(' '));
        // With maxLines 2 and five lines, the first stays and lines two to five, joined by spaces,
        // are elided into the second.
        out = out.mid(0, style_.maxLines - 1);
        out << fm.elidedText(rest, Qt::ElideRight, width > 0 ? width : 1e6);
    } else if (style_.maxLines > 0 && width > 0 && !out.isEmpty()) {
        out.last() = fm.elidedText(out.last(), Qt::ElideRight, width);
    }
    return out;
}

QStringList TextWidget::laidOutLines() const {
    return layoutLines(width());
}

QSize TextWidget::sizeHint() const {
    const QFontMetricsF fm(style_.font());
    double w = 0;
    const QStringList lines = text_.split(QLatin1Char('\n'));
    for (const QString& l : lines) w = std::max(w, fm.horizontalAdvance(l));
    // The hint is for unwrapped text: the widest paragraph sets the width, even one past maxLines,
    // while the height counts at most maxLines paragraphs.
    const int n = style_.maxLines > 0 ? std::min<int>(style_.maxLines, lines.size()) : lines.size();
    return QSize(static_cast<int>(std::ceil(w)) + 2,
                 static_cast<int>(std::ceil(fm.lineSpacing() * n)));
}

int TextWidget::heightForWidth(int w) const {
    const QFontMetricsF fm(style_.font());
    return static_cast<int>(
        std::ceil(fm.lineSpacing() * std::max<qsizetype>(1, layoutLines(w).size())));
}

void TextWidget::paintEvent(QPaintEvent* e) {
    paint::paintCached(*this, drawn_, *e, [this](QPainter& q) { paintText(q); });
}

void TextWidget::paintText(QPainter& p) {
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(style_.font());
    const QFontMetricsF fm(p.font());
    const QStringList lines = layoutLines(width());
    const double lineH = fm.lineSpacing();
    const double total = lineH * lines.size();
    double y = 0;
    // Two lines of 20 in a height of 50 start at 5. Text taller than the widget gets a negative
    // start and loses as much at the top as at the bottom. With neither flag it starts at the top.
    if (style_.alignment & Qt::AlignVCenter) y = (height() - total) / 2;
    if (style_.alignment & Qt::AlignBottom) y = height() - total;
    const Qt::Alignment h = style_.alignment & Qt::AlignHorizontal_Mask;
    for (const QString& line : lines) {
        const QRectF r(0, y, width(), lineH);
        // The lines are already broken, so each is drawn as a single line in its own strip; a
        // style without a horizontal flag falls back to left.
        const int flags =
            static_cast<int>(h ? h : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine;
        // Drawn before the text, one pixel right and down, so that the text lies over it.
        if (style_.shadow) {
            p.setPen(QColor(0, 0, 0, 200));
            p.drawText(r.translated(1, 1), flags, line);
        }
        p.setPen(style_.color);
        p.drawText(r, flags, line);
        y += lineH;
    }
}

TextWidget* textWidget(const QString& text, double size, TextStyle style, QWidget* parent) {
    style.size = size;
    return new TextWidget(text, std::move(style), parent);
}

}  // namespace kavra
