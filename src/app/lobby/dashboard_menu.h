#pragma once

#include "ui/text_widget.h"

#include <QWidget>
#include <functional>
#include <vector>

namespace kavra {

struct AppContext;

// The lobby menu: a narrow panel of entries near the top-right corner, opened as a dismissible
// dialog over the ordinary dimmed backdrop.
class DashboardMenu final : public QWidget {
    Q_OBJECT
public:
    struct Entry {
        QString title;
        std::function<void()> action;
    };

    explicit DashboardMenu(std::vector<Entry> entries, QWidget* parent = nullptr);

    static DashboardMenu* open(AppContext& ctx, std::vector<Entry> entries);

    QStringList titles() const;
    // Runs the entry's action as a tap would; false when there is no such entry.
    bool tap(const QString& title);
    QWidget* entryWidget(const QString& title) const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    // The largest size up to `size` at which every title fits `innerWidth` on one line.
    double fittingSize(TextStyle style, double size, int innerWidth) const;

    std::vector<Entry> entries_;
    std::vector<TextWidget*> labels_;
    QWidget* background_;
};

}  // namespace kavra
