/*
 * Keeps the selected ids and the box in step: with three rows, the third single tick sets all_.
 */
#include "app/lobby/transfer_selection.h"

namespace kavra {

void TransferSelection::toggle(const QString& id, qsizetype rowCount) {
    if (!ids_.removeOne(id)) ids_.append(id);
    all_ = ids_.size() == rowCount;
}

void TransferSelection::setAll(bool ticked, const QStringList& allIds) {
    all_ = ticked;
    ids_ = ticked ? allIds : QStringList();
}

}  // namespace kavra
