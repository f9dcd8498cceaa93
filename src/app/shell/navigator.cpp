/*
 * Turns route names into pages and puts them on the route stack. The three named calls share
 * build(), which looks up the builder and runs it with the stored context, and they differ in what
 * happens to the pages already there. The rest passes straight through to the stack.
 */
#include "app/shell/navigator.h"

#include "app/shell/routers.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNav, "kavra.nav", QtInfoMsg)

namespace kavra {

// The stack's own signal is relayed, so changes made directly on the stack reach listeners of
// changed() too.
Navigator::Navigator(RouteStack& stack, QObject* parent) : QObject(parent), stack_(stack) {
    connect(&stack_, &RouteStack::stackChanged, this, &Navigator::changed);
}

QWidget* Navigator::build(const QString& name, const QVariant& arguments) {
    auto builder = Routers::generateRoute(name);
    // Builders take the context by reference, so no route opens before setContext() has supplied
    // one.
    if (!builder || !ctx_) return nullptr;
    QWidget* page = (*builder)(*ctx_, arguments);
    // A page that has already named itself keeps that name.
    if (page && page->objectName().isEmpty()) page->setObjectName(name);
    qCDebug(lcNav) << "open" << name;
    return page;
}

bool Navigator::pushNamed(const QString& name, const QVariant& arguments) {
    QWidget* page = build(name, arguments);
    if (!page) return false;
    stack_.pushPage(page, name);
    return true;
}

bool Navigator::pushReplacementNamed(const QString& name, const QVariant& arguments) {
    QWidget* page = build(name, arguments);
    if (!page) return false;
    stack_.replaceTopPage(page, name);
    return true;
}

bool Navigator::pushNamedAndRemoveUntil(const QString& name, const QVariant& arguments) {
    // The page is built before anything is cleared, so a failed route leaves the current screens
    // in place.
    QWidget* page = build(name, arguments);
    if (!page) return false;
    stack_.clearAndPush(page, name);
    return true;
}

void Navigator::push(QWidget* page, const QString& name, Transition transition) {
    stack_.pushPage(page, name, transition);
}

bool Navigator::pop() {
    return stack_.popTop();
}
void Navigator::requestBack() {
    stack_.requestBack();
}
void Navigator::openDialog(QWidget* content, const DialogOptions& options) {
    stack_.openDialog(content, options);
}
void Navigator::closeDialog(QWidget* content) {
    stack_.closeDialog(content);
}

}  // namespace kavra
