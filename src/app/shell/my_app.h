#pragma once

#include <QWidget>

namespace kavra {

class KeepAwake;
class RouteStack;

// The root view: holds the route stack and, on every build (at mount and whenever the window
// size changes), records the window size in the process-wide screen values and keeps the
// display awake.
class MyApp : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Kavra Games";
    static constexpr const char* kInitialRoute = "/";

    MyApp(KeepAwake& keepAwake, QWidget* parent = nullptr);

    RouteStack& stack() { return *stack_; }
    int buildCount() const { return builds_; }

signals:
    void built();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void build();

    KeepAwake& keepAwake_;
    RouteStack* stack_;
    int builds_ = 0;
};

}  // namespace kavra
