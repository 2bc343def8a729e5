#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <random>
#include <stdexcept>
#include <tuple>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace plenora::platform {

// SipHash-2-4 of text under the 128-bit key (k0, k1), as its authors define it.
inline std::uint64_t sipHash24(std::string_view text, std::uint64_t k0, std::uint64_t k1)
{
    const auto rotl = [](std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); };
    std::uint64_t v0 = 0x736f6d6570736575ULL ^ k0;
    std::uint64_t v1 = 0x646f72616e646f6dULL ^ k1;
    std::uint64_t v2 = 0x6c7967656e657261ULL ^ k0;
    std::uint64_t v3 = 0x7465646279746573ULL ^ k1;
    const auto round = [&] {
        v0 += v1;
        v1 = rotl(v1, 13);
        v1 ^= v0;
        v0 = rotl(v0, 32);
        v2 += v3;
        v3 = rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = rotl(v1, 17);
        v1 ^= v2;
        v2 = rotl(v2, 32);
    };
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    const std::size_t whole = size - size % 8;
    for (std::size_t i = 0; i < whole; i += 8) {
        std::uint64_t m = 0;
        for (std::size_t b = 0; b < 8; ++b) {
            m |= std::uint64_t(bytes[i + b]) << (8 * b);
        }
        v3 ^= m;
        round();
        round();
        v0 ^= m;
    }
    std::uint64_t last = std::uint64_t(size & 0xff) << 56;
    for (std::size_t i = whole; i < size; ++i) {
        last |= std::uint64_t(bytes[i]) << (8 * (i - whole));
    }
    v3 ^= last;
    round();
    round();
    v0 ^= last;
    v2 ^= 0xff;
    round();
    round();
    round();
    round();
    return v0 ^ v1 ^ v2 ^ v3;
}

// The object of OrderedJson: its members in the order they were first written (as nlohmann's
// ordered_map keeps them, so that what we write reads the same), with a hash index over the keys
// once there are more than a few. nlohmann's ordered_map finds a key by walking all of them, so
// that reading an object of n keys costs n²/2 comparisons; here a lookup or an insert costs the
// same whatever the object's size. Erasing a member shifts the ones after it, as in ordered_map.
//
// The index is a table of positions into the members (open addressing, linear probing), so that
// copies and moves of the object carry it as it is. Keys are hashed with SipHash under a key
// drawn once per process, so that no document can be made whose keys all meet in the table.
template <class Key, class T, class IgnoredLess = std::less<Key>,
          class Allocator = std::allocator<std::pair<const Key, T>>>
struct IndexedOrderedMap : std::vector<std::pair<const Key, T>, Allocator> {
    using key_type = Key;
    using mapped_type = T;
    using Container = std::vector<std::pair<const Key, T>, Allocator>;
    using iterator = typename Container::iterator;
    using const_iterator = typename Container::const_iterator;
    using size_type = typename Container::size_type;
    using value_type = typename Container::value_type;
    using key_compare = std::equal_to<>;

    IndexedOrderedMap() noexcept(noexcept(Container())) : Container{} {}
    explicit IndexedOrderedMap(const Allocator& alloc) noexcept(noexcept(Container(alloc))) : Container{alloc} {}
    template <class It>
    IndexedOrderedMap(It first, It last, const Allocator& alloc = Allocator()) : Container{alloc}
    {
        insert(first, last);
    }
    IndexedOrderedMap(std::initializer_list<value_type> init, const Allocator& alloc = Allocator()) : Container{alloc}
    {
        insert(init.begin(), init.end());
    }

    template <class KeyType, class... Args>
    std::pair<iterator, bool> emplace(KeyType&& key, Args&&... args)
    {
        if (const auto at = position(key); at != npos) {
            return {this->begin() + static_cast<std::ptrdiff_t>(at), false};
        }
        Container::emplace_back(std::piecewise_construct, std::forward_as_tuple(std::forward<KeyType>(key)),
                                std::forward_as_tuple(std::forward<Args>(args)...));
        indexLast();
        return {std::prev(this->end()), true};
    }

    template <class KeyType>
    T& operator[](KeyType&& key)
    {
        return emplace(std::forward<KeyType>(key), T{}).first->second;
    }

    template <class KeyType>
    const T& operator[](KeyType&& key) const
    {
        return at(std::forward<KeyType>(key));
    }

    template <class KeyType>
    T& at(KeyType&& key)
    {
        const auto at = position(key);
        if (at == npos) {
            throw std::out_of_range("key not found");
        }
        return (*this)[at].second;
    }

    template <class KeyType>
    const T& at(KeyType&& key) const
    {
        const auto at = position(key);
        if (at == npos) {
            throw std::out_of_range("key not found");
        }
        return Container::operator[](at).second;
    }

    template <class KeyType, std::enable_if_t<!std::is_convertible_v<KeyType, const_iterator>, int> = 0>
    size_type erase(KeyType&& key)
    {
        const auto at = position(key);
        if (at == npos) {
            return 0;
        }
        erase(this->begin() + static_cast<std::ptrdiff_t>(at));
        return 1;
    }

    iterator erase(iterator pos) { return erase(pos, std::next(pos)); }

    iterator erase(iterator first, iterator last)
    {
        if (first == last) {
            return first;
        }
        const auto affected = std::distance(first, last);
        const auto offset = std::distance(Container::begin(), first);
        // Keys are const: the members after the gap are rebuilt in place, as ordered_map does.
        for (auto it = first; std::next(it, affected) != Container::end(); ++it) {
            it->~value_type();
            new (&*it) value_type{std::move(*std::next(it, affected))};
        }
        Container::resize(this->size() - static_cast<size_type>(affected));
        rebuildIndex();
        return Container::begin() + offset;
    }

    void clear() noexcept
    {
        Container::clear();
        slots_.clear();
    }

    void swap(IndexedOrderedMap& other) noexcept
    {
        Container::swap(other);
        slots_.swap(other.slots_);
    }

    template <class KeyType>
    size_type count(KeyType&& key) const
    {
        return position(key) == npos ? 0 : 1;
    }

    template <class KeyType>
    iterator find(KeyType&& key)
    {
        const auto at = position(key);
        return at == npos ? Container::end() : this->begin() + static_cast<std::ptrdiff_t>(at);
    }

    template <class KeyType>
    const_iterator find(KeyType&& key) const
    {
        const auto at = position(key);
        return at == npos ? Container::end() : this->begin() + static_cast<std::ptrdiff_t>(at);
    }

    std::pair<iterator, bool> insert(value_type&& value) { return emplace(value.first, std::move(value.second)); }

    std::pair<iterator, bool> insert(const value_type& value)
    {
        if (const auto at = position(value.first); at != npos) {
            return {this->begin() + static_cast<std::ptrdiff_t>(at), false};
        }
        Container::push_back(value);
        indexLast();
        return {std::prev(this->end()), true};
    }

    template <typename InputIt,
              typename = std::enable_if_t<std::is_convertible_v<typename std::iterator_traits<InputIt>::iterator_category,
                                                                 std::input_iterator_tag>>>
    void insert(InputIt first, InputIt last)
    {
        for (auto it = first; it != last; ++it) {
            insert(*it);
        }
    }

private:
    // Up to this many members a walk over the keys is cheaper than hashing; above it the index
    // is built and kept.
    static constexpr size_type kIndexFrom = 16;
    static constexpr size_type npos = static_cast<size_type>(-1);

    // Mutators of the vector that would leave the index behind are not part of the map.
    using Container::assign;
    using Container::emplace_back;
    using Container::pop_back;
    using Container::push_back;
    using Container::resize;

    template <class KeyType>
    static std::string_view keyText(const KeyType& key)
    {
        return std::string_view(key);
    }

    static std::size_t hashOf(std::string_view key)
    {
        return static_cast<std::size_t>(sipHash24(key, processKey().first, processKey().second));
    }

    static const std::pair<std::uint64_t, std::uint64_t>& processKey()
    {
        static const std::pair<std::uint64_t, std::uint64_t> key = [] {
            std::random_device device;
            const auto draw = [&device] { return (std::uint64_t(device()) << 32) ^ std::uint64_t(device()); };
            return std::pair<std::uint64_t, std::uint64_t>{draw(), draw()};
        }();
        return key;
    }

    template <class KeyType>
    size_type position(const KeyType& key) const
    {
        const std::string_view wanted = keyText(key);
        if (slots_.empty()) {
            for (size_type i = 0; i < this->size(); ++i) {
                if (std::string_view(Container::operator[](i).first) == wanted) {
                    return i;
                }
            }
            return npos;
        }
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t s = hashOf(wanted) & mask;; s = (s + 1) & mask) {
            const std::uint32_t slot = slots_[s];
            if (slot == 0) {
                return npos;
            }
            if (std::string_view(Container::operator[](slot - 1).first) == wanted) {
                return slot - 1;
            }
        }
    }

    // Enters the member just appended in the index (building the index once it is due).
    void indexLast()
    {
        if (slots_.empty()) {
            if (this->size() > kIndexFrom) {
                rebuildIndex();
            }
            return;
        }
        if (this->size() * 2 > slots_.size()) {
            rebuildIndex();
            return;
        }
        place(this->size() - 1);
    }

    void place(size_type i)
    {
        const std::size_t mask = slots_.size() - 1;
        std::size_t s = hashOf(std::string_view(Container::operator[](i).first)) & mask;
        while (slots_[s] != 0) {
            s = (s + 1) & mask;
        }
        slots_[s] = static_cast<std::uint32_t>(i + 1);
    }

    void rebuildIndex()
    {
        slots_.clear();
        if (this->size() <= kIndexFrom) {
            return;
        }
        std::size_t capacity = 64;
        while (capacity < this->size() * 4) {
            capacity *= 2;
        }
        slots_.assign(capacity, 0);
        for (size_type i = 0; i < this->size(); ++i) {
            place(i);
        }
    }

    // Position + 1 of a member, 0 for a free slot; empty while the object is small.
    std::vector<std::uint32_t> slots_;
};

// The JSON value for text that is kept, written or compared: objects keep the order of their
// members and the integer/float distinction, as nlohmann::ordered_json does, and read in time
// linear in their size.
using OrderedJson = nlohmann::basic_json<IndexedOrderedMap>;

}  // namespace plenora::platform
