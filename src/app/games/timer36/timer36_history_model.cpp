#include "app/games/timer36/timer36_history_model.h"

namespace kavra {

double Timer36BetData::winAmountValue() const {
    if (!winAmount) return 0;
    if (winAmount->is_number()) return winAmount->get<double>();
    if (winAmount->is_string()) {
        bool ok = false;
        const double v =
            QString::fromStdString(winAmount->get<std::string>()).trimmed().toDouble(&ok);
        return ok ? v : 0;
    }
    return 0;
}

}  // namespace kavra
