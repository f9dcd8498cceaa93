/*
 * Keeps the process-wide list of features and turns a route name into a page on screen.
 * Features::add fills the list, and the state, reset, card and menu calls read it in sorted order.
 * Features::open looks a name up, builds its page and presents it as the entry says. Scoped and
 * Override alter the list and undo that in their destructors.
 */
#include "app/shell/features.h"

#include "app/shell/app_context.h"
#include "app/shell/navigator.h"
#include "app/shell/typed_registry.h"
#include "ui/route_stack.h"

#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <list>
#include <stdexcept>
#include <utility>

namespace kavra {

namespace {

// A list, so that the entries' addresses stay put while later features add themselves.
std::list<Feature>& registry() {
    // Built on first use, so a feature file's static initialiser can call add before this file's
    // own statics are set up.
    static std::list<Feature> features;
    return features;
}

// Returns a mutable entry because Override swaps its builder in place. The pointer is good only
// while its feature stays in the list.
RouteEntry* findEntry(const QString& name) {
    for (Feature& f : registry())
        for (RouteEntry& r : f.routes)
            if (r.name == name) return &r;
    return nullptr;
}

// The white box with rounded corners that holds a boxed dialog's content. Content with a
// rounded frame of its own (a history panel) fills the box itself: white under it would show
// at its rounded corners, so the box then paints nothing.
class WhiteDialogBox final : public QWidget {
public:
    explicit WhiteDialogBox(QWidget* content)
        : white_(!(content->property("cornerRadius").toDouble() > 0)) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        // The content's own size wins; sizeHint is used only when its width or height is not
        // positive.
        resize(content->size().isEmpty() ? content->sizeHint() : content->size());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!white_) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(rect()), 5, 5);
    }

private:
    bool white_;
};

}  // namespace

// Checks the routes against the list before storing anything, so a refused feature leaves it
// unchanged. Thrown from a static initialiser, the exception ends the program at start-up.
bool Features::add(Feature feature) {
    for (const RouteEntry& r : feature.routes)
        if (findEntry(r.name))
            throw std::logic_error("route registered twice: " + r.name.toStdString());
    registry().push_back(std::move(feature));
    return true;
}

std::vector<const Feature*> Features::all() {
    std::vector<const Feature*> out;
    for (const Feature& f : registry()) out.push_back(&f);
    // Features with equal order keep the sequence in which they were added.
    std::stable_sort(out.begin(), out.end(),
                     [](const Feature* a, const Feature* b) { return a->order < b->order; });
    return out;
}

const RouteEntry* Features::find(const QString& name) {
    return findEntry(name);
}

void Features::registerStates(StateRegistry& states, AppContext& ctx) {
    for (const Feature* f : all())
        if (f->registerStates) f->registerStates(states, ctx);
}

void Features::resetSession(AppContext& ctx) {
    for (const Feature* f : all())
        if (f->resetSession) f->resetSession(ctx);
}

void Features::open(AppContext& ctx, const QString& name, const QVariant& arguments) {
    const RouteEntry* entry = find(name);
    // An unknown name, an entry without a builder and a builder that returns null all lead to the
    // same fallback page, pushed under the requested name.
    QWidget* page = entry && entry->build ? entry->build(ctx, arguments) : nullptr;
    if (!page) {
        ctx.navigator.push(makeNoRouteFoundPage(), name);
        return;
    }
    DialogOptions options;
    switch (entry->presentation) {
        case Presentation::Page:
            ctx.navigator.push(page, name);
            return;
        case Presentation::PopUpPage:
            ctx.navigator.push(page, name, Transition::PopUp);
            return;
        case Presentation::Dialog:
            options.barrier = Barrier::Transparent;
            options.dismissible = false;
            ctx.navigator.openDialog(page, options);
            return;
        case Presentation::BoxedDialog:
            options.barrier = Barrier::Dimmed;
            options.dismissible = true;
            ctx.navigator.openDialog(new WhiteDialogBox(page), options);
            return;
    }
}

namespace {

// Gathers copies in feature order, then sorts stably by the item's own order. If features 10 and
// 20 each offer a card of order 100, feature 10's comes first; a card of order 50 from feature 20
// precedes both.
template <typename Item, typename Member>
std::vector<Item> collect(Member member) {
    std::vector<Item> out;
    for (const Feature* f : Features::all())
        for (const Item& item : f->*member) out.push_back(item);
    std::stable_sort(out.begin(), out.end(),
                     [](const Item& a, const Item& b) { return a.order < b.order; });
    return out;
}

}  // namespace

std::vector<LobbyCard> Features::cards() {
    return collect<LobbyCard>(&Feature::cards);
}

std::vector<LobbyMenuEntry> Features::menuEntries() {
    return collect<LobbyMenuEntry>(&Feature::menuEntries);
}

void Features::openCard(AppContext& ctx, const LobbyCard& card) {
    switch (card.opening) {
        case CardOpening::Entry:
            open(ctx, card.target);
            return;
        case CardOpening::Above:
            ctx.navigator.pushNamed(card.target);
            return;
        case CardOpening::Instead:
            ctx.navigator.pushReplacementNamed(card.target);
            return;
    }
}

Features::Scoped::Scoped(Feature feature) {
    add(std::move(feature));
    // add appends, so the new feature is at the back; its address identifies it for removal. If
    // add throws, no destructor runs and nothing needs removing.
    added_ = &registry().back();
}

Features::Scoped::~Scoped() {
    registry().remove_if([this](const Feature& f) { return &f == added_; });
}

Features::Override::Override(RouteEntry standIn) : name_(standIn.name) {
    if (RouteEntry* entry = findEntry(name_)) {
        saved_ = std::exchange(entry->build, std::move(standIn.build));
        return;
    }
    registry().push_back(
        Feature{QStringLiteral("stand-in ") + name_, 0, {}, {std::move(standIn)}, {}});
    added_ = true;
}

Features::Override::~Override() {
    if (added_) {
        registry().remove_if([this](const Feature& f) {
            // Recognises the feature the constructor added by its shape: exactly one route, of
            // this name, and no registerStates.
            return f.routes.size() == 1 && f.routes.front().name == name_ && !f.registerStates;
        });
        return;
    }
    // Guards on the same name must end in reverse order: an inner one saved the outer one's
    // builder and puts that back first.
    if (RouteEntry* entry = findEntry(name_)) entry->build = std::move(saved_);
}

}  // namespace kavra
