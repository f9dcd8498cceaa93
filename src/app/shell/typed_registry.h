#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace kavra {

// Objects looked up by their type. A type is registered with a factory and created at its first
// lookup; from then on the same instance serves the whole run. Destruction runs in the reverse
// order of creation, so later objects may use earlier ones while they go down.
class TypedRegistry {
public:
    TypedRegistry() = default;
    TypedRegistry(const TypedRegistry&) = delete;
    TypedRegistry& operator=(const TypedRegistry&) = delete;
    ~TypedRegistry() { clear(); }

    template <typename T>
    void registerFactory(std::function<std::unique_ptr<T>()> factory) {
        const std::type_index key(typeid(T));
        if (!factories_.contains(key)) order_.push_back(key);
        factories_[key] = [f = std::move(factory)]() -> Holder { return Holder(f().release(), deleter<T>); };
    }

    // Registers an already built object (eager registration).
    template <typename T>
    T& put(std::unique_ptr<T> object) {
        const std::type_index key(typeid(T));
        if (instances_.contains(key)) throw std::logic_error("type registered twice");
        if (!factories_.contains(key)) order_.push_back(key);
        T* raw = object.get();
        instances_.emplace(key, Holder(object.release(), deleter<T>));
        created_.push_back(key);
        return *raw;
    }

    template <typename T>
    T& get() {
        const std::type_index key(typeid(T));
        if (auto it = instances_.find(key); it != instances_.end()) return *static_cast<T*>(it->second.get());
        auto f = factories_.find(key);
        if (f == factories_.end()) throw std::logic_error(std::string("type not registered: ") + typeid(T).name());
        Holder made = f->second();
        T* raw = static_cast<T*>(made.get());
        instances_.emplace(key, std::move(made));
        created_.push_back(key);
        return *raw;
    }

    template <typename T>
    T* find() {
        auto it = instances_.find(std::type_index(typeid(T)));
        return it == instances_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    template <typename T>
    bool isRegistered() const {
        const std::type_index key(typeid(T));
        return factories_.contains(key) || instances_.contains(key);
    }
    template <typename T>
    bool isCreated() const {
        return instances_.contains(std::type_index(typeid(T)));
    }

    // Registration order, for diagnostics and tests.
    const std::vector<std::type_index>& registrationOrder() const { return order_; }

    void clear() {
        for (auto it = created_.rbegin(); it != created_.rend(); ++it) instances_.erase(*it);
        created_.clear();
        instances_.clear();
    }

private:
    using Holder = std::unique_ptr<void, void (*)(void*)>;
    template <typename T>
    static void deleter(void* p) {
        delete static_cast<T*>(p);
    }

    std::unordered_map<std::type_index, std::function<Holder()>> factories_;
    std::unordered_map<std::type_index, Holder> instances_;
    std::vector<std::type_index> created_;
    std::vector<std::type_index> order_;
};

// The shared state objects of the whole run (screens look them up by type).
class StateRegistry : public TypedRegistry {};

// Process-wide services registered eagerly during start-up (the connectivity watcher).
class ServiceRegistry : public TypedRegistry {};

}  // namespace kavra
