#pragma once

#include <QPointer>
#include <QWidget>

namespace kavra {

struct AppContext;
class ConnectivityController;

// The panel a game screen shows instead of its content while the servers cannot be reached.
class NoInternetScreen final : public QWidget {
    Q_OBJECT
public:
    explicit NoInternetScreen(AppContext& ctx, QWidget* parent = nullptr);
    // "Ok": the dashboard opens on top; the game screen below stays.
    void tapOk();

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    AppContext& ctx_;
    QWidget* box_;
};

// Holds a game screen's content and swaps it for the no-connection panel (or, for the screens
// that want it, an empty black page) whenever the connectivity watcher says the servers are
// out of reach; the content comes back by itself when they return.
class ConnectivityGate final : public QWidget {
    Q_OBJECT
public:
    enum class Offline { Panel, Blank };
    ConnectivityGate(AppContext& ctx, QWidget* content, Offline offline, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    bool showingContent() const;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void refresh();

    QPointer<ConnectivityController> watch_;
    QWidget* content_;
    QWidget* offline_;
};

}  // namespace kavra
