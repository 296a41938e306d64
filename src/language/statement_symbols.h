#pragma once
// The fourteen punctuation symbols of the text form of statements. The system configuration
// holds the user's choice and fills this struct; the defaults are the ones below.
#include <string>

namespace lumo {

struct StatementSymbols {
  std::string textBegin = "“";
  std::string textEnd = "”";
  std::string dateBegin = "[";
  std::string dateEnd = "]";
  std::string indexBegin = "[";
  std::string indexEnd = "]";
  std::string argumentsBegin = "(";
  std::string argumentsEnd = ")";
  std::string argumentSeparator = ",";
  std::string memberSeparator = ".";
  std::string setBegin = "{";
  std::string setEnd = "}";
  std::string constantPrefix = "#";
  std::string pointerPrefix = "&";
};

}  // namespace lumo
