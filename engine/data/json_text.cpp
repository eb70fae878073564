#include "engine/data/json_text.h"

#include "engine/types/json.h"

namespace engine {

namespace {

void LineAndColumn(std::string_view text, std::size_t offset, int& line, int& column) {
  line = 1;
  column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
}

// nlohmann's messages start with "[json.exception.parse_error.101] parse error at line 1,
// column 5: ..."; keep only what explains the problem.
std::string Explanation(const std::string& what) {
  std::size_t colon = what.find(": ", what.find("parse error"));
  return colon == std::string::npos ? what : what.substr(colon + 2);
}

// "[json.exception.type_error.316] ..." without the bracket.
std::string WithoutPrefix(const std::string& what) {
  std::size_t close = what.rfind("] ", what.find(' '));
  return what.rfind("[json.exception.", 0) == 0 && close != std::string::npos ? what.substr(close + 2) : what;
}

// Finds the offending token for the errors whose exception carries no position (a number
// that overflows a double, "1e400"), so they are reported where they stand.
class ErrorLocator final : public nlohmann::json_sax<Json> {
 public:
  std::size_t offset = 0;
  std::string token;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::detail::exception&) override {
    token = lastToken;
    offset = position >= lastToken.size() ? position - lastToken.size() : 0;
    return false;
  }
};

}  // namespace

std::optional<Json> ParseJson(std::string_view text, ParseFailure& failure) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    // The byte is the one after the last one read; point at the last one read.
    std::size_t offset = e.byte > 0 ? e.byte - 1 : 0;
    LineAndColumn(text, offset, failure.line, failure.column);
    failure.message = Explanation(e.what());
    return std::nullopt;
  } catch (const Json::out_of_range&) {
    ErrorLocator locator;
    Json::sax_parse(text.begin(), text.end(), &locator);
    LineAndColumn(text, locator.offset, failure.line, failure.column);
    failure.message = "number out of range: " + locator.token;
    return std::nullopt;
  } catch (const std::exception& e) {
    failure.line = 1;
    failure.column = 1;
    failure.message = WithoutPrefix(e.what());
    return std::nullopt;
  }
}

namespace {

// Vectors and colours read best on one line: short arrays of plain numbers stay inline.
bool IsInlineArray(const Json& json) {
  if (!json.is_array() || json.size() > 8) return false;
  for (const Json& item : json) {
    if (!item.is_number() && !item.is_boolean() && !item.is_null()) return false;
  }
  return true;
}

std::string Scalar(const Json& json) {
  // Invalid UTF-8 in a string is replaced rather than thrown on: saving never fails.
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void Write(const Json& json, int indent, std::string& out) {
  const std::string pad(static_cast<std::size_t>(indent + 2), ' ');
  if (json.is_object()) {
    if (json.empty()) {
      out += "{}";
      return;
    }
    out += "{\n";
    bool first = true;
    for (const auto& [key, value] : json.items()) {
      if (!first) out += ",\n";
      first = false;
      out += pad + Scalar(Json(key)) + ": ";
      Write(value, indent + 2, out);
    }
    out += "\n" + std::string(static_cast<std::size_t>(indent), ' ') + "}";
  } else if (json.is_array()) {
    if (json.empty()) {
      out += "[]";
    } else if (IsInlineArray(json)) {
      out += "[";
      for (std::size_t i = 0; i < json.size(); ++i) out += (i ? ", " : "") + Scalar(json[i]);
      out += "]";
    } else {
      out += "[\n";
      for (std::size_t i = 0; i < json.size(); ++i) {
        if (i) out += ",\n";
        out += pad;
        Write(json[i], indent + 2, out);
      }
      out += "\n" + std::string(static_cast<std::size_t>(indent), ' ') + "]";
    }
  } else {
    out += Scalar(json);
  }
}

}  // namespace

std::string WriteJson(const Json& json) {
  std::string out;
  Write(json, 0, out);
  out += "\n";
  return out;
}

}  // namespace engine
