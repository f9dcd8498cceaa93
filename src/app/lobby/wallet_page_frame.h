#pragma once

#include "ui/screen_metrics.h"

#include <QWidget>

namespace kavra {

struct AppContext;
class BoxButton;
class ImageWidget;

// The orange "Back" box of the wallet pages, without its action.
BoxButton* makeBackButton(QWidget* parent);

// The frame the wallet side pages share: black, the background picture over the whole page
// and the "Back" button that closes the page. Subclasses place their content below it.
class WalletPageFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kBackground = "assets/bg/bg.png";
    static constexpr double kBackWidth = 0.12;   // of W
    static constexpr double kBackHeight = 0.05;  // of H

    explicit WalletPageFrame(AppContext& ctx, QWidget* parent = nullptr);

    BoxButton* backButton() const { return back_; }

protected:
    // Places the content; `top` is the first row below the "Back" button.
    virtual void layoutContent(const ScreenMetrics& s, int top) = 0;
    void resizeEvent(QResizeEvent* e) override;

    AppContext& ctx_;

private:
    void closePage();

    ImageWidget* background_;
    BoxButton* back_;
};

}  // namespace kavra
