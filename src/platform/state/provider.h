#pragma once
// A small container of named providers.
//
//   inline const Provider<int> answerProvider{"answerProvider", [](Ref&) { return 42; }};
//   inline const NotifierProvider<CounterNotifier> counterProvider{"counterProvider"};
//   inline const FamilyProvider<int, QString> labelProvider{"labelProvider",
//       [](Ref& ref, const int& n) { return QString::number(n + ref.watch(answerProvider)); }};
//
//   container.read(p)                    the value, created on first read
//   container.notifier(p)                the notifier object of a NotifierProvider
//   ref.watch(p)                         inside a create function: a dependency; the dependent
//                                        is rebuilt when p changes
//   container.listen(p, qobject, cb)     cb(value) after every change; ends when qobject dies
//   container.invalidate(p)              dispose and recreate; dependents are rebuilt
//
// Values are disposed in reverse creation order when the container dies. Everything runs on the
// thread that owns the container (the UI thread).

#include <QObject>
#include <QPointer>

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace plenora::platform {

class ProviderContainer;
class Ref;
class ProviderBase;

namespace detail {

struct Entry;

template <typename T>
concept EqualityComparable = requires(const T& a, const T& b) {
    { a == b } -> std::convertible_to<bool>;
};

using Creator = std::function<std::shared_ptr<void>(Ref&)>;

}  // namespace detail

// Raised when a provider reads itself while it is being created.
class ProviderCycleError : public std::logic_error {
public:
    explicit ProviderCycleError(const std::string& name)
        : std::logic_error("provider depends on itself: " + name) {}
};

class ProviderBase {
public:
    explicit ProviderBase(std::string name) : name_(std::move(name)) {}
    virtual ~ProviderBase() = default;
    ProviderBase(const ProviderBase&) = delete;
    ProviderBase& operator=(const ProviderBase&) = delete;

    const std::string& name() const { return name_; }

protected:
    friend class ProviderContainer;
    friend class Ref;
    virtual std::shared_ptr<void> createValue(Ref& ref) const = 0;
    // Whether two values of this provider are equal (then dependents are not rebuilt).
    virtual bool sameValue(const void* a, const void* b) const = 0;
    // Called after creation (notifiers learn their container and entry here).
    virtual void attach(void* /*value*/, detail::Entry* /*entry*/, ProviderContainer* /*c*/) const {}
    // Reads the value seen by watch/listen (a notifier's state).
    virtual const void* observed(const void* value) const { return value; }

private:
    std::string name_;
};

template <typename T>
class Provider : public ProviderBase {
public:
    using Value = T;
    using Observed = T;
    using Create = std::function<T(Ref&)>;

    Provider(std::string name, Create create) : ProviderBase(std::move(name)), create_(std::move(create)) {}

protected:
    std::shared_ptr<void> createValue(Ref& ref) const override { return std::make_shared<T>(create_(ref)); }
    bool sameValue(const void* a, const void* b) const override
    {
        if constexpr (detail::EqualityComparable<T>) {
            return *static_cast<const T*>(a) == *static_cast<const T*>(b);
        } else {
            return false;
        }
    }

private:
    Create create_;
};

// A provider whose value is made per argument; keyed by value (Arg needs operator<).
template <typename Arg, typename T>
class FamilyProvider {
public:
    using Create = std::function<T(Ref&, const Arg&)>;

    FamilyProvider(std::string name, Create create) : name_(std::move(name)), create_(std::move(create)) {}

    const Provider<T>& operator()(const Arg& arg) const
    {
        auto it = members_.find(arg);
        if (it == members_.end()) {
            Create create = create_;
            auto member = std::make_unique<Provider<T>>(name_, [create, arg](Ref& ref) { return create(ref, arg); });
            it = members_.emplace(arg, std::move(member)).first;
        }
        return *it->second;
    }

    const std::string& name() const { return name_; }

private:
    std::string name_;
    Create create_;
    mutable std::map<Arg, std::unique_ptr<Provider<T>>> members_;
};

class NotifierBase {
public:
    virtual ~NotifierBase() = default;

protected:
    // The container's handle for this notifier's provider: read or watch other providers.
    Ref& ref() const;
    void notifyChanged();

private:
    template <typename N>
    friend class NotifierProvider;
    detail::Entry* notifierEntry_ = nullptr;
    ProviderContainer* notifierContainer_ = nullptr;
};

// One state value with small operations. Subclasses implement build(Ref&) for the first state
// and change it with setState, which emits only when the value really changes.
template <typename S>
class Notifier : public NotifierBase {
public:
    using State = S;

    const S& state() const { return state_; }
    virtual S build(Ref& ref) = 0;

protected:
    void setState(S next)
    {
        if constexpr (detail::EqualityComparable<S>) {
            if (next == state_) {
                return;
            }
        }
        state_ = std::move(next);
        notifyChanged();
    }
    // Changes the state in place, without the copy of it that setState takes (and the
    // comparison with it and the freeing of the old one): `change` changes it and says whether
    // it did; listeners hear of it only then.
    template <typename F>
    void updateState(F&& change)
    {
        if (change(state_)) {
            notifyChanged();
        }
    }

private:
    template <typename N>
    friend class NotifierProvider;
    friend class ProviderContainer;  // overrideNotifier builds the first state too
    S state_{};
};

template <typename N>
class NotifierProvider : public ProviderBase {
public:
    using Value = N;
    using Observed = typename N::State;
    using Factory = std::function<std::unique_ptr<N>()>;

    explicit NotifierProvider(std::string name, Factory factory = {})
        : ProviderBase(std::move(name)), factory_(std::move(factory)) {}

protected:
    std::shared_ptr<void> createValue(Ref& ref) const override;
    bool sameValue(const void*, const void*) const override { return false; }
    void attach(void* value, detail::Entry* entry, ProviderContainer* c) const override
    {
        auto* n = static_cast<N*>(value);
        n->notifierEntry_ = entry;
        n->notifierContainer_ = c;
    }
    const void* observed(const void* value) const override { return &static_cast<const N*>(value)->state(); }

private:
    friend class ProviderContainer;
    // Gives a fresh notifier its first state; the value the container keeps.
    static std::shared_ptr<void> start(std::unique_ptr<N> n, Ref& ref)
    {
        N* raw = n.get();
        raw->state_ = raw->build(ref);
        return std::shared_ptr<N>(std::move(n));
    }

    Factory factory_;
};

class Ref {
public:
    template <typename P>
    const typename P::Observed& watch(const P& p);
    template <typename P>
    const typename P::Observed& read(const P& p);
    template <typename N>
    N& readNotifier(const NotifierProvider<N>& p);

    // Runs when the value is disposed (rebuild, invalidate, container end).
    void onDispose(std::function<void()> fn);
    ProviderContainer& container() const { return *container_; }

private:
    friend class ProviderContainer;
    friend struct detail::Entry;
    Ref(ProviderContainer* c, detail::Entry* e) : container_(c), entry_(e) {}
    ProviderContainer* container_;
    detail::Entry* entry_;
};

namespace detail {

struct Listener {
    std::uint64_t id;
    QPointer<QObject> context;
    bool hasContext;
    std::function<void(const void*)> callback;
};

struct Entry {
    Entry(ProviderContainer* c, const ProviderBase* p) : provider(p), ref(c, this) {}
    const ProviderBase* provider;
    Ref ref;
    std::shared_ptr<void> value;
    bool creating = false;
    std::uint64_t order = 0;
    std::vector<Entry*> deps;
    std::set<Entry*> dependents;
    std::vector<std::function<void()>> disposers;
    std::vector<Listener> listeners;
};

}  // namespace detail

class ProviderContainer {
public:
    ProviderContainer() = default;
    ~ProviderContainer();
    ProviderContainer(const ProviderContainer&) = delete;
    ProviderContainer& operator=(const ProviderContainer&) = delete;

    template <typename P>
    const typename P::Observed& read(const P& p)
    {
        return *static_cast<const typename P::Observed*>(observedOf(p, ensure(p)->value.get()));
    }

    template <typename N>
    N& notifier(const NotifierProvider<N>& p)
    {
        return *static_cast<N*>(ensure(p)->value.get());
    }

    // cb(const Observed&) after every change of p's value. The listener ends with context (or
    // with unlisten). With fireImmediately, cb also runs now with the current value.
    template <typename P, typename F>
    std::uint64_t listen(const P& p, QObject* context, F cb, bool fireImmediately = false)
    {
        detail::Entry* e = ensure(p);
        const std::uint64_t id = nextListenerId_++;
        auto fn = [cb = std::move(cb)](const void* v) mutable { cb(*static_cast<const typename P::Observed*>(v)); };
        e->listeners.push_back({id, QPointer<QObject>(context), context != nullptr, fn});
        if (context) {
            QObject::connect(context, &QObject::destroyed, &guard_, [this, id]() { unlisten(id); });
        }
        if (fireImmediately) {
            fn(observedOf(p, e->value.get()));
        }
        return id;
    }
    void unlisten(std::uint64_t id);

    // Disposes p's value and recreates it when something still needs it; dependents are rebuilt.
    void invalidate(const ProviderBase& p);

    // Replaces how p is made, for tests. Call before p is first read.
    template <typename T>
    void overrideProvider(const Provider<T>& p, std::type_identity_t<std::function<T(Ref&)>> create)
    {
        overrides_[&p] = [create = std::move(create)](Ref& ref) -> std::shared_ptr<void> {
            return std::make_shared<T>(create(ref));
        };
    }
    template <typename N>
    void overrideNotifier(const NotifierProvider<N>& p, std::type_identity_t<std::function<std::unique_ptr<N>()>> factory);

    bool isAlive(const ProviderBase& p) const;

    // Runs fn with change notifications held back; afterwards every changed value notifies once,
    // so a derived value that reads several of them is rebuilt (and reported) once.
    template <typename F>
    void batch(F&& fn)
    {
        ++batchDepth_;
        try {
            fn();
        } catch (...) {
            endBatch();
            throw;
        }
        endBatch();
    }

private:
    friend class Ref;
    friend class NotifierBase;
    template <typename N>
    friend class NotifierProvider;

    detail::Entry* ensure(const ProviderBase& p);
    static const void* observedOf(const ProviderBase& p, const void* v) { return p.observed(v); }
    void create(detail::Entry* e);
    void dispose(detail::Entry* e);
    void changed(detail::Entry* e);
    void rebuild(detail::Entry* e);
    void notifyListeners(detail::Entry* e);
    void endBatch();

    std::map<const ProviderBase*, std::unique_ptr<detail::Entry>> entries_;
    std::map<const ProviderBase*, detail::Creator> overrides_;
    std::uint64_t nextOrder_ = 1;
    std::uint64_t nextListenerId_ = 1;
    bool dying_ = false;
    int batchDepth_ = 0;
    std::vector<detail::Entry*> held_;  // changes held back by batch(), in order
    QObject guard_;  // owns the connections to listener contexts
};

// --- templates ------------------------------------------------------------------------------

template <typename N>
std::shared_ptr<void> NotifierProvider<N>::createValue(Ref& ref) const
{
    return start(factory_ ? factory_() : std::make_unique<N>(), ref);
}

template <typename N>
void ProviderContainer::overrideNotifier(const NotifierProvider<N>& p,
                                         std::type_identity_t<std::function<std::unique_ptr<N>()>> factory)
{
    overrides_[&p] = [factory = std::move(factory)](Ref& ref) -> std::shared_ptr<void> {
        return NotifierProvider<N>::start(factory(), ref);
    };
}

template <typename P>
const typename P::Observed& Ref::watch(const P& p)
{
    detail::Entry* dep = container_->ensure(p);
    if (dep != entry_) {
        bool known = false;
        for (auto* d : entry_->deps) {
            known = known || d == dep;
        }
        if (!known) {
            entry_->deps.push_back(dep);
            dep->dependents.insert(entry_);
        }
    }
    return *static_cast<const typename P::Observed*>(static_cast<const ProviderBase&>(p).observed(dep->value.get()));
}

template <typename P>
const typename P::Observed& Ref::read(const P& p)
{
    return container_->read(p);
}

template <typename N>
N& Ref::readNotifier(const NotifierProvider<N>& p)
{
    return container_->notifier(p);
}

}  // namespace plenora::platform
