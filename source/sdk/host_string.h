// The host's text: 8-bit characters addressed by 32-bit positions.
#pragma once

#include <string>
#include <string_view>

#include "sdk/types.h"

class String {
 public:
  String() = default;
  // The characters before the first zero byte.
  String(const char* text) : text_(text ? text : "") {}
  explicit String(std::string text) : text_(std::move(text)) {}
  explicit String(std::string_view text) : text_(text) {}

  Int32 GetLength() const { return static_cast<Int32>(text_.size()); }
  bool IsEmpty() const { return text_.empty(); }

  // 0 exactly when both texts are equal.
  Int32 Compare(const String& other) const { return text_.compare(other.text_) == 0 ? 0 : 1; }
  friend bool operator==(const String&, const String&) = default;

  String& operator+=(const String& other) {
    text_ += other.text_;
    return *this;
  }
  friend String operator+(String left, const String& right) { return left += right; }

  static String IntToString(Int64 value) { return String(std::to_string(value)); }

  const std::string& Std() const { return text_; }
  std::string_view View() const { return text_; }
  const char* CStr() const { return text_.c_str(); }

 private:
  std::string text_;
};
