#pragma once

#include "ui/route_stack.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

namespace kavra {

struct AppContext;

// Opens screens by route name or directly, and dialogs, on the window's route stack.
class Navigator : public QObject {
    Q_OBJECT
public:
    explicit Navigator(RouteStack& stack, QObject* parent = nullptr);

    void setContext(AppContext* ctx) { ctx_ = ctx; }

    // Each returns false when the route yields no page (an empty name).
    bool pushNamed(const QString& name, const QVariant& arguments = {});
    bool pushReplacementNamed(const QString& name, const QVariant& arguments = {});
    // Clears every page and dialog, then opens the route alone.
    bool pushNamedAndRemoveUntil(const QString& name, const QVariant& arguments = {});
    void push(QWidget* page, const QString& name = {}, Transition transition = Transition::None);
    bool pop();
    void requestBack();

    void openDialog(QWidget* content, const DialogOptions& options);
    void closeDialog(QWidget* content);

    QStringList routeNames() const { return stack_.pageNames(); }
    QWidget* topPage() const { return stack_.topPage(); }
    QList<QWidget*> dialogs() const { return stack_.dialogs(); }
    bool isOnStack(const QWidget* w) const { return stack_.isOnStack(w); }
    RouteStack& stack() { return stack_; }

signals:
    void changed();

private:
    QWidget* build(const QString& name, const QVariant& arguments);

    RouteStack& stack_;
    AppContext* ctx_ = nullptr;
};

}  // namespace kavra
