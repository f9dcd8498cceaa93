#pragma once

#include <QStringList>

namespace kavra {

// One column's selection on the transfer history page: the selected transfer ids (decimal
// text) and the state of its "Select All" box.
class TransferSelection {
public:
    const QStringList& ids() const { return ids_; }
    bool all() const { return all_; }
    bool contains(const QString& id) const { return ids_.contains(id); }
    bool isEmpty() const { return ids_.isEmpty(); }

    // A tap on a row: adds the id when absent, removes it when present; then the box is ticked
    // exactly when as many ids are selected as the column has rows.
    void toggle(const QString& id, qsizetype rowCount);
    // The box: ticked selects every row's id in list order; unticked selects nothing.
    void setAll(bool ticked, const QStringList& allIds);
    // After an action has been sent; the box keeps its state.
    void clear() { ids_.clear(); }

private:
    QStringList ids_;
    bool all_ = false;
};

}  // namespace kavra
