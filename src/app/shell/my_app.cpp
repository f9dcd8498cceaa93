/*
 * Fills the window with the route stack and repeats one build step at construction and on each
 * resize. The screen values are updated before built() goes out, so listeners already read the new
 * size.
 */
#include "app/shell/my_app.h"

#include "platform/keep_awake.h"
#include "ui/route_stack.h"
#include "ui/screen_metrics.h"

#include <QResizeEvent>

namespace kavra {

MyApp::MyApp(KeepAwake& keepAwake, QWidget* parent) : QWidget(parent), keepAwake_(keepAwake) {
    setObjectName(QStringLiteral("MyApp"));
    setWindowTitle(QString::fromLatin1(kTitle));
    stack_ = new RouteStack(this);
    stack_->setGeometry(rect());
    build();
}

void MyApp::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    stack_->setGeometry(rect());
    build();
}

void MyApp::build() {
    screenMetrics().update(QSizeF(size()));
    keepAwake_.enable();
    ++builds_;
    emit built();
}

}  // namespace kavra
