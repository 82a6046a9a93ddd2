#pragma once
// A small JSON writer producing one line of text. Commas and nesting are handled here; the
// caller writes keys and values in order.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonWriter {
 public:
  JsonWriter();
  // Starts a new document, keeping the buffers.
  void Clear();

  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  // Inside an object: the next value's key.
  JsonWriter& Key(std::string_view key);
  JsonWriter& Int(std::int64_t value);
  // Shortest form that reads back as the same float; NaN and infinities are written as null.
  JsonWriter& Float(double value);
  JsonWriter& Bool(bool value);
  JsonWriter& Null();
  JsonWriter& String(std::string_view value);

  [[nodiscard]] const std::string& str() const { return out_; }

 private:
  void BeforeValue();
  void Escaped(std::string_view s);

  // Formatting a number takes microseconds (printf and strtod), and a writer used again
  // writes mostly the same numbers: their texts are kept, one slot per number's bits.
  struct Number {
    std::uint64_t bits = 0;
    std::uint8_t size = 0;  // 0: empty
    char text[23] = {};
  };
  static constexpr std::size_t kNumbers = 1024;

  std::string out_;
  std::vector<Number> numbers_;  // kNumbers slots once a float was written
  // One entry per open container: true once it holds an element.
  std::vector<bool> hasElement_;
  bool afterKey_ = false;
};

}  // namespace engine
