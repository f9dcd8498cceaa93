/*
 * Keeps the splash picture at the widget's full size through each resize and starts the sign-in
 * check from the constructor, so creating the screen is enough to begin routing.
 */
#include "app/session/splash_screen.h"

#include "app/session/splash_services.h"
#include "ui/image_widget.h"

namespace kavra {

SplashScreen::SplashScreen(AppContext& ctx, QWidget* parent)
    : QWidget(parent),
      background_(new ImageWidget(QStringLiteral("assets/bg/splash_bg.png"), this)),
      services_(new SplashServices(ctx, this)) {
    setObjectName(QStringLiteral("SplashScreen"));
    services_->checkAuthentication(ctx);
}

void SplashScreen::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    background_->setGeometry(rect());
}

}  // namespace kavra
