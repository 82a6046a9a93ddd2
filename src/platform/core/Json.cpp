/*
 * Builds JSON text in one string, a call for each token, without spaces. Values and keys pass
 * through BeforeValue, which decides on the comma from a stack holding one flag per open object or
 * array. The caller pairs each Begin with its End and gives a Key before each member's value.
 */
#include "platform/core/Json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

JsonWriter::JsonWriter() {
  out_.reserve(256);
  hasElement_.reserve(16);
}

// The number cache stays, since its texts depend on the value alone.
void JsonWriter::Clear() {
  out_.clear();
  hasElement_.clear();
  afterKey_ = false;
}

// For {"a":1,"b":2}, key a finds the flag false and sets it, 1 follows its key without a comma,
// and key b finds the flag true and writes one.
void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!hasElement_.empty()) {
    if (hasElement_.back()) {
      out_ += ',';
    }
    hasElement_.back() = true;
  }
}

JsonWriter& JsonWriter::BeginObject() {
  // Before the push, so that the comma is judged by the enclosing container.
  BeforeValue();
  out_ += '{';
  hasElement_.push_back(false);
  return *this;
}

JsonWriter& JsonWriter::EndObject() {
  if (!hasElement_.empty()) {
    hasElement_.pop_back();
  }
  out_ += '}';
  return *this;
}

JsonWriter& JsonWriter::BeginArray() {
  BeforeValue();
  out_ += '[';
  hasElement_.push_back(false);
  return *this;
}

JsonWriter& JsonWriter::EndArray() {
  if (!hasElement_.empty()) {
    hasElement_.pop_back();
  }
  out_ += ']';
  return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
  BeforeValue();
  Escaped(key);
  out_ += ':';
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::Int(std::int64_t value) {
  BeforeValue();
  char buf[24];
  // 24 characters hold every 64-bit integer: the conversion cannot run short.
  out_.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
  return *this;
}

JsonWriter& JsonWriter::Float(double value) {
  // JSON has no NaN or infinity. Null calls BeforeValue itself; calling it here too would put a
  // comma after the key.
  if (!std::isfinite(value)) {
    return Null();
  }
  BeforeValue();
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  if (numbers_.empty()) {
    numbers_.resize(kNumbers);
  }
  // The hash's top bits pick one of the kNumbers (2^10) slots.
  Number& slot =
      numbers_[static_cast<std::size_t>(((bits ^ (bits >> 29)) * 0x9E3779B97F4A7C15ULL) >> 54)];
  // Size 0 marks an unfilled slot, as bits alone could not: 0.0 is all zero bits. Values sharing a
  // slot overwrite each other.
  if (slot.size == 0 || slot.bits != bits) {
    char buf[32];
    // Fewest digits that read back as the same single-precision value.
    int n = 0;
    // 1234567 at six digits reads back as 1234570, so seven are used. Nine are enough for any
    // single-precision value.
    for (int digits = 6; digits <= 9; ++digits) {
      n = std::snprintf(buf, sizeof buf, "%.*g", digits, value);
      if (static_cast<float>(std::strtod(buf, nullptr)) == static_cast<float>(value)) {
        break;
      }
    }
    if (n <= 0 || static_cast<std::size_t>(n) > sizeof slot.text) {
      out_.append(buf, n > 0 ? static_cast<std::size_t>(n) : 0U);
      return *this;
    }
    slot.bits = bits;
    slot.size = static_cast<std::uint8_t>(n);
    std::memcpy(slot.text, buf, static_cast<std::size_t>(n));
  }
  out_.append(slot.text, slot.size);
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::Null() {
  BeforeValue();
  out_ += "null";
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view value) {
  BeforeValue();
  Escaped(value);
  return *this;
}

void JsonWriter::Escaped(std::string_view s) {
  out_ += '"';
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out_ += "\\\"";
        break;
      case '\\':
        out_ += "\\\\";
        break;
      case '\n':
        out_ += "\\n";
        break;
      case '\r':
        out_ += "\\r";
        break;
      case '\t':
        out_ += "\\t";
        break;
      case '\b':
        out_ += "\\b";
        break;
      case '\f':
        out_ += "\\f";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out_ += buf;
        } else {
          out_ += ch;
        }
    }
  }
  out_ += '"';
}

}  // namespace engine
