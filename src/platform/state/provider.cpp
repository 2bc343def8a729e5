/*
 * Manages the lifecycle of provider entries. ensure finds or makes an entry and creates its value
 * on demand. create runs the override or the provider's own creator and guards against re-entry,
 * and dispose runs the disposers and cuts the entry's dependency links. A change goes through
 * changed, which either holds it until the batch ends or notifies listeners and then rebuilds each
 * dependent. A rebuild passes the change on only when its new value differs from the old. Entries
 * stay in entries_ for the container's whole life; only their values come and go.
 */
#include "platform/state/provider.h"

#include <algorithm>

namespace plenora::platform {

using detail::Entry;

Ref& NotifierBase::ref() const { return notifierEntry_->ref; }

void NotifierBase::notifyChanged()
{
    if (notifierContainer_ && notifierEntry_ && notifierEntry_->value) {
        notifierContainer_->changed(notifierEntry_);
    }
}

void Ref::onDispose(std::function<void()> fn) { entry_->disposers.push_back(std::move(fn)); }

ProviderContainer::~ProviderContainer()
{
    // Set first so that a disposer whose work reaches changed does nothing while values are torn
    // down.
    dying_ = true;
    std::vector<Entry*> alive;
    for (auto& [p, e] : entries_) {
        if (e->value) {
            alive.push_back(e.get());
        }
    }
    // Highest order first: order is given on each successful creation, so a value that watched one
    // made earlier is disposed before it (order 5 before order 3).
    std::sort(alive.begin(), alive.end(), [](Entry* a, Entry* b) { return a->order > b->order; });
    for (Entry* e : alive) {
        dispose(e);
    }
}

Entry* ProviderContainer::ensure(const ProviderBase& p)
{
    auto it = entries_.find(&p);
    if (it == entries_.end()) {
        it = entries_.emplace(&p, std::make_unique<Entry>(this, &p)).first;
    }
    Entry* e = it->second.get();
    if (!e->value) {
        create(e);
    }
    return e;
}

void ProviderContainer::create(Entry* e)
{
    // creating stays set while the create function runs, so a watch or read of the same provider
    // from inside it comes back here and throws instead of recursing.
    if (e->creating) {
        throw ProviderCycleError(e->provider->name());
    }
    e->creating = true;
    try {
        auto ov = overrides_.find(e->provider);
        std::shared_ptr<void> value = ov != overrides_.end() ? ov->second(e->ref) : e->provider->createValue(e->ref);
        e->value = std::move(value);
    } catch (...) {
        e->creating = false;
        // A failed creation leaves no half-made dependencies behind.
        for (Entry* d : e->deps) {
            d->dependents.erase(e);
        }
        e->deps.clear();
        throw;
    }
    e->creating = false;
    // Given only after success; a failed creation leaves the entry with no value and its old
    // order.
    e->order = nextOrder_++;
    // Notifiers learn their entry and container only now, so a notifyChanged during build does
    // nothing.
    e->provider->attach(e->value.get(), e, this);
}

void ProviderContainer::dispose(Entry* e)
{
    if (!e->value) {
        return;
    }
    // Moved out so the entry's list is empty while they run; the last one registered runs first.
    auto disposers = std::move(e->disposers);
    e->disposers.clear();
    for (auto it = disposers.rbegin(); it != disposers.rend(); ++it) {
        (*it)();
    }
    // Only the outgoing links are cut; the dependents set stays, which rebuild relies on.
    for (Entry* d : e->deps) {
        d->dependents.erase(e);
    }
    e->deps.clear();
    e->value.reset();
}

void ProviderContainer::notifyListeners(Entry* e)
{
    const auto listeners = e->listeners;  // a callback may add or remove listeners
    for (const auto& l : listeners) {
        // A listener whose context has died is skipped; the destroyed connection removes it.
        if (l.hasContext && !l.context) {
            continue;
        }
        // A callback may have disposed the value; later listeners are then not called.
        if (!e->value) {
            return;
        }
        // Checked against the live list, so a listener removed by an earlier callback this round
        // is not called.
        const bool stillListed = std::any_of(e->listeners.begin(), e->listeners.end(),
                                             [&](const detail::Listener& x) { return x.id == l.id; });
        if (stillListed) {
            l.callback(e->provider->observed(e->value.get()));
        }
    }
}

void ProviderContainer::changed(Entry* e)
{
    if (dying_) {
        return;
    }
    // Each entry is held once, in the order of its first change; endBatch replays them.
    if (batchDepth_ > 0) {
        if (std::find(held_.begin(), held_.end(), e) == held_.end()) {
            held_.push_back(e);
        }
        return;
    }
    notifyListeners(e);
    // Copied because a rebuild can change this set.
    const std::vector<Entry*> dependents(e->dependents.begin(), e->dependents.end());
    for (Entry* d : dependents) {
        rebuild(d);
    }
}

void ProviderContainer::rebuild(Entry* e)
{
    // Skips values already disposed and one whose create function is running right now.
    if (!e->value || e->creating) {
        return;
    }
    // Dependents stay linked across the rebuild: they still read this entry.
    std::shared_ptr<void> old = e->value;
    dispose(e);
    create(e);
    // old keeps the previous value alive for the comparison. For example, an int provider rebuilt
    // from 3 to 3 stops here. Notifier providers always compare unequal.
    if (!e->provider->sameValue(old.get(), e->value.get())) {
        changed(e);
    }
}

void ProviderContainer::invalidate(const ProviderBase& p)
{
    auto it = entries_.find(&p);
    if (it == entries_.end() || !it->second->value) {
        return;
    }
    Entry* e = it->second.get();
    // Nothing observes it, so it is only dropped.
    if (e->listeners.empty() && e->dependents.empty()) {
        dispose(e);  // made again on the next read
        return;
    }
    dispose(e);
    create(e);
    changed(e);
}

void ProviderContainer::endBatch()
{
    // Only the outermost batch replays the held changes.
    if (--batchDepth_ > 0) {
        return;
    }
    const auto held = std::move(held_);
    held_.clear();
    for (Entry* e : held) {
        // Skips entries disposed since their change was held.
        if (e->value) {
            changed(e);
        }
    }
}

void ProviderContainer::unlisten(std::uint64_t id)
{
    // Ids are unique across the container, so every entry is scanned.
    for (auto& [p, e] : entries_) {
        auto& ls = e->listeners;
        ls.erase(std::remove_if(ls.begin(), ls.end(), [id](const detail::Listener& l) { return l.id == id; }),
                 ls.end());
    }
}

bool ProviderContainer::isAlive(const ProviderBase& p) const
{
    auto it = entries_.find(&p);
    return it != entries_.end() && it->second->value != nullptr;
}

}  // namespace plenora::platform
