#include "photometry/text_pieces.h"

#include <cstring>

std::size_t TextPieces::findSeparator(std::size_t from, std::size_t& length) const {
  if (separators_ == nullptr) {
    length = separator_.size();
    if (separator_.empty()) {
      return std::string_view::npos;
    }
    // The separator's rest is compared in place, without a library call per line.
    const std::string_view rest = separator_.substr(1);
    for (; from < text_.size(); ++from) {
      const void* hit = std::memchr(text_.data() + from, separator_.front(), text_.size() - from);
      if (hit == nullptr) {
        return std::string_view::npos;
      }
      from = static_cast<std::size_t>(static_cast<const char*>(hit) - text_.data());
      std::size_t matched = 0;
      while (matched < rest.size() && from + 1 + matched < text_.size() &&
             text_[from + 1 + matched] == rest[matched]) {
        ++matched;
      }
      if (matched == rest.size()) {
        return from;
      }
    }
    return std::string_view::npos;
  }
  length = 1;
  for (; from < text_.size(); ++from) {
    if (separators_->holds(text_[from])) {
      return from;
    }
  }
  return std::string_view::npos;
}

bool TextPieces::next(std::string_view& piece, bool& cut) {
  if (finished_) {
    return false;
  }
  std::size_t length = 0;
  const std::size_t found = findSeparator(at_, length);
  cut = found != std::string_view::npos;
  if (cut) {
    piece = text_.substr(at_, found - at_);
    at_ = found + length;
  } else {
    piece = text_.substr(at_);
    at_ = text_.size();
    finished_ = true;
  }
  return true;
}

bool TextPieces::nextFilled(std::string_view& piece) {
  for (bool cut = false; next(piece, cut);) {
    if (!piece.empty()) {
      return true;
    }
  }
  return false;
}

bool TextPieces::passNumber(double& number) {
  if (finished_ || !separatorOutsideNumbers_) {
    return false;
  }
  const char* const last = text_.data() + text_.size();
  const char* const end = readNumber(text_.data() + at_, last, number);
  if (end == nullptr) {
    return false;
  }
  const std::string_view rest(end, static_cast<std::size_t>(last - end));
  if (rest.empty()) {
    at_ = text_.size();
    finished_ = true;
    return true;
  }
  if (!rest.starts_with(separator_)) {
    return false;
  }
  at_ = static_cast<std::size_t>(end - text_.data()) + separator_.size();
  return true;
}

bool TextPieces::skip(Int64 count) {
  std::string_view piece;
  for (Int64 i = 0; i < count; ++i) {
    if (!nextFilled(piece)) {
      return false;
    }
  }
  return true;
}

bool EulumdatLines::next(std::string_view& line) {
  for (bool cut = false; pieces_.next(line, cut);) {
    if (position_ < kFixedLines || !std::all_of(line.begin(), line.end(), isLineBlank)) {
      ++position_;
      return true;
    }
  }
  return false;
}

bool EulumdatLines::nextNumber(double& number) {
  if (pieces_.passNumber(number)) {
    ++position_;
    return true;
  }
  std::string_view line;
  if (!next(line)) {
    return false;
  }
  number = numberOf<double>(line, kFileNumber).value_or(kNotANumber);
  return true;
}
