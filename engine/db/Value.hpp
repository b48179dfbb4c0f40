#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// One SQL value: what a parameter binds and what a result column holds.
class Value {
 public:
  enum class Type { Null, Integer, Real, Text };

  Value() = default;
  Value(std::nullptr_t) {}
  template <std::integral T>
  requires(!std::same_as<T, bool>) Value(T v) : v_(static_cast<std::int64_t>(v)) {}
  Value(double v) : v_(v) {}
  Value(std::string v) : v_(std::move(v)) {}
  Value(std::string_view v) : v_(std::string(v)) {}
  Value(const char* v) : v_(std::string(v ? v : "")) {}
  Value(bool) = delete;  // say 0 or 1: the columns hold numbers

  // A number as the game writes it into the database: a whole number becomes an integer,
  // anything else is rounded to 14 significant digits (exactly what its "%.14g" text would
  // store). NaN becomes null.
  static Value number(double x);

  Type type() const { return static_cast<Type>(v_.index()); }
  bool isNull() const { return type() == Type::Null; }
  bool isInt() const { return type() == Type::Integer; }
  bool isReal() const { return type() == Type::Real; }
  bool isNumber() const { return isInt() || isReal(); }
  bool isText() const { return type() == Type::Text; }

  // Typed reads. A number reads as either kind (a real truncates toward zero when read as an
  // integer); text that is a whole number literal reads as that number; anything else, and
  // null, gives the default.
  std::int64_t asInt(std::int64_t def = 0) const;
  double asDouble(double def = 0.0) const;
  // Text as it is; a number in its shortest form (7, 12.333333333333); null gives the default.
  std::string asText(std::string def = {}) const;

  bool operator==(const Value&) const = default;

 private:
  std::variant<std::monostate, std::int64_t, double, std::string> v_;
};

using Params = std::vector<Value>;

// One result row. Columns are found by name (case-insensitively, as SQL does); a column that is
// not in the row reads as null, so the typed helpers give their defaults.
class Row {
 public:
  Row() = default;
  Row(std::shared_ptr<const std::vector<std::string>> names, std::vector<Value> values);

  const Value& get(std::string_view column) const;
  bool has(std::string_view column) const;
  std::int64_t asInt(std::string_view column, std::int64_t def = 0) const { return get(column).asInt(def); }
  double asDouble(std::string_view column, double def = 0.0) const { return get(column).asDouble(def); }
  std::string asText(std::string_view column, std::string def = {}) const {
    return get(column).asText(std::move(def));
  }

  std::size_t size() const { return values_.size(); }
  const Value& at(std::size_t index) const;
  const std::string& name(std::size_t index) const;

 private:
  int find(std::string_view column) const;

  std::shared_ptr<const std::vector<std::string>> names_;
  std::vector<Value> values_;
};

}  // namespace engine
