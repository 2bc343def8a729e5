#pragma once

#include "platform/state/provider.h"

#include <map>
#include <memory>
#include <string>

namespace plenora {

// A notifier provider per argument, keyed by value (Arg needs operator<). Each member makes its
// notifier with N(arg); a member, once asked for, is the same provider object for the whole run.
template <typename Arg, typename N>
class NotifierFamily {
public:
    explicit NotifierFamily(std::string name) : name_(std::move(name)) {}

    const platform::NotifierProvider<N>& operator()(const Arg& arg) const
    {
        auto it = members_.find(arg);
        if (it == members_.end()) {
            auto member = std::make_unique<platform::NotifierProvider<N>>(
                name_, [arg]() { return std::make_unique<N>(arg); });
            it = members_.emplace(arg, std::move(member)).first;
        }
        return *it->second;
    }

    const std::string& name() const { return name_; }

private:
    std::string name_;
    mutable std::map<Arg, std::unique_ptr<platform::NotifierProvider<N>>> members_;
};

}  // namespace plenora
