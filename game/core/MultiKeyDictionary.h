#pragma once
// A map from a first key to inner maps from a second key to values, for tables indexed twice
// (a clip per kind and variant, a damage per zone and arrow kind).
#include <map>

namespace Utils {

template <class K1, class K2, class V>
class MultiKeyDictionary : public std::map<K1, std::map<K2, V>> {
public:
  using Inner = std::map<K2, V>;

  // The inner map of `key1`, created empty when there is none yet.
  Inner& operator[](const K1& key1) { return std::map<K1, Inner>::operator[](key1); }

  // True when `key1` has an inner map holding `key2`; never creates a map.
  bool ContainsKey(const K1& key1, const K2& key2) const {
    auto outer = this->find(key1);
    return outer != this->end() && outer->second.count(key2) > 0;
  }
  bool ContainsKey(const K1& key1) const { return this->count(key1) > 0; }
};

} // namespace Utils
