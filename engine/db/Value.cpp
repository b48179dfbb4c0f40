/*
 * Converts SQL values from the kind they are stored as to the kind a caller asks for, and finds
 * columns in a result row. Text that does not parse as a whole, a real outside the integer range
 * and a null all end in the caller's default. A typed read by column name goes through find, then
 * get, then the Value conversion; a missing column becomes a shared null Value on the way, so
 * callers need no check of their own.
 */
#include "engine/db/Value.hpp"

#include <strings.h>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

// 2^63: doubles in [-2^63, 2^63) convert to int64 without overflow.
constexpr double kInt64Limit = 9223372036854775808.0;

std::string shortest(double x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.14g", x);
  return buf;
}

}  // namespace

Value Value::number(double x) {
  if (std::isnan(x)) return Value();
  if (std::isinf(x)) return Value(x);
  // Round through the text form so the stored value is the one "%.14g" would have written.
  double r = std::strtod(shortest(x).c_str(), nullptr);
  // The range is tested before the cast because casting a double that int64 cannot hold is
  // undefined. 123456789012347 has 15 digits, so it becomes the integer 123456789012350; 1e19 is
  // whole but stays a real.
  if (r == std::trunc(r) && r >= -kInt64Limit && r < kInt64Limit) return Value(static_cast<std::int64_t>(r));
  return Value(r);
}

std::int64_t Value::asInt(std::int64_t def) const {
  switch (type()) {
    case Type::Integer: return std::get<std::int64_t>(v_);
    case Type::Real: {
      double d = std::get<double>(v_);
      // NaN compares false with both limits, so it needs its own test.
      if (std::isnan(d) || d < -kInt64Limit || d >= kInt64Limit) return def;
      return static_cast<std::int64_t>(d);
    }
    case Type::Text: {
      const std::string& s = std::get<std::string>(v_);
      if (s.empty()) return def;
      char* end = nullptr;
      errno = 0;
      long long v = std::strtoll(s.c_str(), &end, 10);
      // The whole text must be used up: "12abc" and "1.5" give the default, and so does a number
      // too large for long long, which sets errno.
      if (errno != 0 || end != s.c_str() + s.size()) return def;
      return v;
    }
    case Type::Null: break;
  }
  return def;
}

double Value::asDouble(double def) const {
  switch (type()) {
    case Type::Integer: return static_cast<double>(std::get<std::int64_t>(v_));
    case Type::Real: return std::get<double>(v_);
    case Type::Text: {
      const std::string& s = std::get<std::string>(v_);
      if (s.empty()) return def;
      char* end = nullptr;
      double v = std::strtod(s.c_str(), &end);
      if (end != s.c_str() + s.size()) return def;
      return v;
    }
    case Type::Null: break;
  }
  return def;
}

std::string Value::asText(std::string def) const {
  switch (type()) {
    case Type::Integer: return std::to_string(std::get<std::int64_t>(v_));
    case Type::Real: return shortest(std::get<double>(v_));
    case Type::Text: return std::get<std::string>(v_);
    case Type::Null: break;
  }
  return def;
}

Row::Row(std::shared_ptr<const std::vector<std::string>> names, std::vector<Value> values)
    : names_(std::move(names)), values_(std::move(values)) {}

int Row::find(std::string_view column) const {
  if (!names_) return -1;
  // Stopping at the shorter list keeps the index valid for values_. The first of two equal names
  // wins.
  for (std::size_t i = 0; i < names_->size() && i < values_.size(); ++i) {
    const std::string& n = (*names_)[i];
    // Equal lengths come first: a string_view need not end in a zero, and a bare prefix must not
    // match.
    if (n.size() == column.size() && strncasecmp(n.data(), column.data(), n.size()) == 0)
      return static_cast<int>(i);
  }
  return -1;
}

const Value& Row::get(std::string_view column) const {
  static const Value kNull;
  int i = find(column);
  return i < 0 ? kNull : values_[static_cast<std::size_t>(i)];
}

bool Row::has(std::string_view column) const { return find(column) >= 0; }

const Value& Row::at(std::size_t index) const {
  static const Value kNull;
  return index < values_.size() ? values_[index] : kNull;
}

const std::string& Row::name(std::size_t index) const {
  static const std::string kEmpty;
  return names_ && index < names_->size() ? (*names_)[index] : kEmpty;
}

}  // namespace engine
