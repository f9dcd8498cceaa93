#pragma once

#include "platform/reachability.h"

#include <QPointer>
#include <vector>

namespace kavra {

// Checks stay pending until the test answers them, in any order.
class FakeReachability final : public Reachability {
    Q_OBJECT
public:
    void check(QObject* context, std::function<void(bool)> done) override {
        pending.push_back({context, context != nullptr, std::move(done)});
    }
    // Answers the check started `index`-th among those still pending.
    void answer(size_t index, bool reachable) {
        Pending p = std::move(pending.at(index));
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(index));
        if (!p.hasContext || p.context) p.done(reachable);
    }
    void answerAll(bool reachable) {
        while (!pending.empty()) answer(0, reachable);
    }
    void reportChange() { emit networkChanged(); }

    struct Pending {
        QPointer<QObject> context;
        bool hasContext;
        std::function<void(bool)> done;
    };
    std::vector<Pending> pending;
};

}  // namespace kavra
