#pragma once

#include <QWidget>

namespace kavra {

struct AppContext;
class SplashServices;

// The first screen of every run (route "/"): the splash picture over the whole window while
// start-up routing decides where the player goes.
class SplashScreen final : public QWidget {
    Q_OBJECT
public:
    explicit SplashScreen(AppContext& ctx, QWidget* parent = nullptr);

    SplashServices& services() const { return *services_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QWidget* background_;
    SplashServices* services_;
};

}  // namespace kavra
