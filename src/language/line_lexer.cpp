/*
 * Turns one typed line into tokens in three steps. FirstPass folds full-width and typographic
 * characters outside text literals to ASCII and makes every double quote 0x22. SecondPass rewrites
 * word and doubled operators, folds sign runs and drops spaces. Lexer then walks the normalised
 * text, switching between ExpectingOperand and AfterOperand on expectOperand_ and pushing
 * LineTokens whose text views point into that text. Both methods share the bracket stack, set
 * depth, pending minus and assignment flag, which Run checks once the text is consumed; every
 * failure is an error-table code, 0 meaning success.
 */
#include "language/line_lexer.h"

#include <charconv>

#include "base/gbk.h"
#include "language/error_list.h"
#include "language/operators.h"

namespace lumo {

namespace {

constexpr uint8_t kFullWidthRow = 0xA3;  // GBK row of the full-width ASCII characters

bool IsLead(uint8_t b) { return IsGbkLeadByte(b); }
bool IsAsciiLetter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(uint8_t c) { return c >= '0' && c <= '9'; }
// Full-width digits, letters and ＿ are name characters and stay full-width.
bool IsFullWidthDigit(uint8_t t) { return t >= 0xB0 && t <= 0xB9; }
bool IsFullWidthLetter(uint8_t t) { return (t >= 0xC1 && t <= 0xDA) || (t >= 0xE1 && t <= 0xFA); }
bool KeepsFullWidth(uint8_t t) { return IsFullWidthDigit(t) || IsFullWidthLetter(t) || t == 0xDF; }

// The ASCII text a two-byte punctuation character becomes outside text literals, or null.
const char* PunctuationText(uint8_t lead, uint8_t trail) {
  // Only the 0xA1 row holds these punctuation marks; any other lead byte falls through to the
  // other rules of FirstPass.
  if (lead != 0xA1) return nullptr;
  switch (trail) {
    case 0xA1: return " ";   // 　
    case 0xAE:
    case 0xAF: return "'";   // ‘ ’
    case 0xA3: return ".";   // 。
    case 0xC1: return "*";   // ×
    case 0xC2: return "/";   // ÷
    case 0xD9: return "<>";  // ≠
    case 0xDC: return "<=";  // ≤
    case 0xDD: return ">=";  // ≥
    case 0xD6: return "?=";  // ≈
    default: return nullptr;
  }
}

// Either typographic double quote toggles the same in-text state as an ASCII quote, so a literal
// opened with one and closed with the other is accepted.
bool IsQuote(uint8_t lead, uint8_t trail) { return lead == 0xA1 && (trail == 0xB0 || trail == 0xB1); }

// First pass: full-width and typographic characters outside text literals become ASCII, every
// kind of double quote becomes 0x22, control characters become spaces.
int32_t FirstPass(std::string_view in, std::string& out) {
  out.clear();
  out.reserve(in.size() + 8);
  bool inText = false;
  for (size_t i = 0; i < in.size();) {
    uint8_t b = uint8_t(in[i]);
    // A lead byte needs a following byte to form a pair; a lone lead byte at the very end goes
    // through the single-byte path and is copied unchanged.
    if (IsLead(b) && i + 1 < in.size()) {
      uint8_t t = uint8_t(in[i + 1]);
      i += 2;
      if (IsQuote(b, t)) {
        out += '"';
        inText = !inText;
        continue;
      }
      // Inside a text literal two-byte characters are kept exactly as typed; only the quotes
      // themselves are converted.
      if (!inText) {
        if (const char* p = PunctuationText(b, t)) {
          out += p;
          continue;
        }
        // A row-0xA3 character becomes the ASCII byte t - 0x80, e.g. trail 0xA8 gives 0x28 '(';
        // digits, letters and the underscore are left out so full-width names keep their spelling.
        if (b == kFullWidthRow && !KeepsFullWidth(t) && t >= 0xA1 && t <= 0xFE) {
          out += char(t - 0x80);
          continue;
        }
      }
      out += char(b);
      out += char(t);
      continue;
    }
    ++i;
    if (b == '"') inText = !inText;
    // Control characters become spaces only outside literals; inside a literal they are kept.
    out += (!inText && b < 0x20) ? ' ' : char(b);
  }
  // An odd number of quotes leaves inText set, so the line is refused before the second pass runs.
  return inText ? kErrTextNotClosed : 0;
}

bool StartsWordAt(std::string_view s, size_t i, std::string_view word) {
  // Each input byte goes through AsciiUpper before the comparison, and kWords spells its ASCII
  // words in upper case.
  if (i + word.size() > s.size()) return false;
  for (size_t k = 0; k < word.size(); ++k)
    if (AsciiUpper(uint8_t(s[i + k])) != uint8_t(word[k])) return false;
  return true;
}

// Second pass: != and == become <> and =, the word operators between spaces become symbols,
// written +- and -- fold into one sign, and spaces go.
void SecondPass(std::string_view in, std::string& out) {
  out.clear();
  out.reserve(in.size());
  bool inText = false;
  bool afterSpace = true;  // the start counts as after a space for the word operators
  bool lastWasSign = false;  // the previous written character was a + or - kept as the last one
  for (size_t i = 0; i < in.size();) {
    uint8_t b = uint8_t(in[i]);
    if (inText) {
      // Whole GBK characters are copied inside a literal, so a trail byte can never be taken for
      // the closing quote.
      size_t n = GbkCharLength(in, i);
      if (n == 1 && b == '"') inText = false;
      out.append(in.data() + i, n);
      i += n;
      continue;
    }
    if (b == '"') {
      inText = true;
      out += '"';
      ++i;
      afterSpace = lastWasSign = false;
      continue;
    }
    if (b == ' ') {
      afterSpace = true;
      lastWasSign = false;
      ++i;
      continue;
    }
    // A word operator needs a space before it and one after it: "A OR B" becomes "A||B", while
    // "ORDER" is kept because the byte after "OR" is not a space.
    if (afterSpace && i > 0) {
      struct Word {
        std::string_view text;
        const char* symbol;
      } static constexpr kWords[] = {{"OR", "||"}, {"AND", "&&"}, {"MOD", "%"},
                                     {"且", "&&"}, {"或", "||"}};
      bool replaced = false;
      for (const Word& w : kWords) {
        if (StartsWordAt(in, i, w.text) && i + w.text.size() < in.size() &&
            in[i + w.text.size()] == ' ') {
          out += w.symbol;
          i += w.text.size();
          replaced = true;
          break;
        }
      }
      if (replaced) {
        afterSpace = lastWasSign = false;
        continue;
      }
    }
    afterSpace = false;
    // A minus straight after a kept sign flips that sign in place: "a+-b" gives "a-b" and "a--b"
    // gives "a+b"; a plus after a minus is not folded.
    if (b == '-' && lastWasSign) {
      out.back() = out.back() == '+' ? '-' : '+';
      ++i;
      continue;
    }
    // The pair is consumed together, so "==" yields a single "=" and "!=" yields "<>".
    if ((b == '!' || b == '=') && i + 1 < in.size() && in[i + 1] == '=') {
      out += b == '!' ? "<>" : "=";
      i += 2;
      lastWasSign = false;
      continue;
    }
    size_t n = GbkCharLength(in, i);
    out.append(in.data() + i, n);
    i += n;
    // Only a single-byte + or - arms the folding; any other character clears it.
    lastWasSign = n == 1 && (b == '+' || b == '-');
  }
}

// One tokenising run over a normalised line; the state below is valid for a single Run call only.
class Lexer {
 public:
  Lexer(std::string_view s, bool statementRow, std::vector<LineToken>& tokens)
      : s_(s), statementRow_(statementRow), tokens_(tokens) {}

  int32_t Run();

 private:
  // The stack of open ( and [ tells a closer of the wrong kind apart from a missing opener.
  enum Open : uint8_t { kParen, kBracket };

  // Reads past the end return 0, so look-aheads such as At(p + 1) need no bounds checks.
  uint8_t At(size_t i) const { return i < s_.size() ? uint8_t(s_[i]) : 0; }
  bool FullWidth(size_t i, bool (*test)(uint8_t)) const {
    return At(i) == kFullWidthRow && i + 1 < s_.size() && test(At(i + 1));
  }
  bool IsDigitAt(size_t i) const { return IsAsciiDigit(At(i)) || FullWidth(i, IsFullWidthDigit); }
  bool IsNameStart(size_t i) const {
    uint8_t b = At(i);
    if (IsAsciiLetter(b) || b == '_') return true;
    if (FullWidth(i, IsFullWidthLetter) || (b == kFullWidthRow && At(i + 1) == 0xDF)) return true;
    // Any byte in 0xB0..0xFE with a byte after it starts a name, so two-byte characters of those
    // rows are name characters.
    return b >= 0xB0 && b <= 0xFE && i + 1 < s_.size();
  }
  bool IsNameChar(size_t i) const {
    return IsNameStart(i) || IsAsciiDigit(At(i)) || FullWidth(i, IsFullWidthDigit);
  }
  size_t CharLength(size_t i) const { return GbkCharLength(s_, i); }
  // "'" and one ASCII letter or digit 1..9 that ends the name: a candidate number.
  bool SelectionSuffixAt(size_t i) const {
    uint8_t n = At(i + 1);
    return At(i) == '\'' && ((n >= '1' && n <= '9') || IsAsciiLetter(n)) &&
           !(i + 2 < s_.size() && IsNameChar(i + 2));
  }

  void Push(int16_t code, std::string_view text = {}) {
    LineToken t;
    t.code = code;
    t.text = text;
    tokens_.push_back(t);
    last_ = code;
  }
  // An operand token: takes the pending minus.
  int32_t Operand(int16_t code, std::string_view text, char lead = 0, char suffix = 0) {
    LineToken t;
    t.code = code;
    t.text = text;
    t.lead = lead;
    t.suffix = suffix;
    // The pending minus moves into the operand and is cleared, and the next token is expected to
    // be an operator or closer.
    t.negated = negate_;
    negate_ = false;
    tokens_.push_back(t);
    last_ = code;
    expectOperand_ = false;
    return 0;
  }

  int32_t ReadName(size_t* i, char* lead, char* suffix, std::string_view* text);
  int32_t ExpectingOperand(size_t* i);
  int32_t AfterOperand(size_t* i);
  bool OpenInnermost(Open kind) const { return !open_.empty() && open_.back() == kind; }
  bool Has(Open kind) const {
    for (Open o : open_)
      if (o == kind) return true;
    return false;
  }
  int32_t ParenDepth() const {
    int32_t n = 0;
    for (Open o : open_) n += o == kParen;
    return n;
  }

  std::string_view s_;
  bool statementRow_;
  std::vector<LineToken>& tokens_;
  std::vector<Open> open_;
  int32_t sets_ = 0;
  int16_t last_ = 0;   // code of the last token, 0 at the start
  bool expectOperand_ = true;
  bool negate_ = false;
  bool assignmentSeen_ = false;
};

int32_t Lexer::Run() {
  size_t i = 0;
  while (i < s_.size()) {
    int32_t e = expectOperand_ ? ExpectingOperand(&i) : AfterOperand(&i);
    if (e) return e;
  }
  // The checks run in this order, so a pending minus is reported before any unclosed set,
  // parenthesis or bracket.
  if (negate_) return kErrMisplacedMinus;
  if (sets_ > 0) return kErrSetNotClosed;
  if (Has(kParen)) return kErrParenthesesUnbalanced;
  if (Has(kBracket)) return kErrBracketsUnbalanced;
  return 0;
}

int32_t Lexer::ReadName(size_t* i, char* lead, char* suffix, std::string_view* text) {
  size_t p = *i;
  *lead = 0;
  *suffix = 0;
  uint8_t b = At(p);
  // The input-method lead is kept in *lead and left out of the name text.
  if (b == ';' || b == ':' || b == '\'') {
    *lead = char(b);
    ++p;
  }
  size_t start = p;
  if (!IsNameStart(p)) return kErrInvalidToken;
  p += CharLength(p);
  while (p < s_.size()) {
    uint8_t c = At(p);
    // Some characters continue a name only after certain leads: after ":" a ";" does, and after
    // ";" or ":" a quote does.
    bool extra = (c == ';' && *lead == ':') || (c == '\'' && (*lead == ';' || *lead == ':'));
    if (!extra && c == '\'' && *lead == 0 && SelectionSuffixAt(p)) {
      // A word read with the default input method may end in a selection suffix too.
      p += 2;
      break;
    }
    if (!extra && !IsNameChar(p)) break;
    p += CharLength(p);
  }
  *text = s_.substr(start, p - start);
  // At most one scope suffix is taken, and it is not part of the text.
  if (At(p) == '@' || At(p) == '#' || At(p) == '!') *suffix = char(At(p++));
  *i = p;
  return 0;
}

int32_t Lexer::ExpectingOperand(size_t* i) {
  size_t p = *i;
  uint8_t c = At(p);
  bool afterOpenOrComma = last_ == kTokOpen || last_ == kTokComma;
  switch (c) {
    // Each minus toggles negate_, so two minuses cancel; a minus before a closer, a literal
    // opener, "#" or "&" is refused at once.
    case '-': {
      uint8_t n = At(p + 1);
      if (p + 1 >= s_.size() || n == ')' || n == ',' || n == '{' || n == '[' || n == '"' ||
          n == '#' || n == '&')
        return kErrMisplacedMinus;
      negate_ = !negate_;
      *i = p + 1;
      return 0;
    }
    case '(': {
      if (sets_ > 0) return kErrBadSet;
      // Codes of 256 and above are operators, so a group may open at the start or after "(", "[",
      // "," or an operator.
      bool allowed = last_ == 0 || last_ == kTokOpen || last_ == kTokIndexOpen ||
                     last_ == kTokComma || last_ >= 256;
      if (!allowed) return kErrMisplacedOpenParen;
      open_.push_back(kParen);
      Push(kTokOpen);
      // A minus before a parenthesis negates the whole group, not its first operand.
      tokens_.back().negated = negate_;
      negate_ = false;
      *i = p + 1;
      return 0;
    }
    // A closer while an operand is expected is valid only right after "(" or ",", as in "f()" or
    // "f(a,)".
    case ')':
      if (negate_) return kErrMisplacedMinus;
      if (!afterOpenOrComma) return kErrMisplacedCloseParen;
      if (!Has(kParen)) return kErrParenthesesUnbalanced;
      if (!OpenInnermost(kParen)) return kErrBracketInParentheses;
      open_.pop_back();
      Push(kTokClose);
      expectOperand_ = false;
      *i = p + 1;
      return 0;
    case ',':
      // As with ")", a comma here marks an omitted argument, as in "f(,b)".
      if (!afterOpenOrComma) return kErrMisplacedComma;
      Push(kTokComma);
      *i = p + 1;
      return 0;
    case '{':
      ++sets_;
      Push(kTokSetOpen);
      *i = p + 1;
      return 0;
    case '}':
      if (sets_ == 0) return kErrInvalidToken;
      --sets_;
      Push(kTokSetClose);
      expectOperand_ = false;
      *i = p + 1;
      return 0;
    case '[': {
      // Where an operand is expected, "[" opens a date literal that runs to the next "]" without
      // nesting; after an operand it opens an index instead.
      size_t end = s_.find(']', p + 1);
      if (end == std::string_view::npos) return kErrDateNotClosed;
      *i = end + 1;
      return Operand(kTokDate, s_.substr(p + 1, end - p - 1));
    }
    case '"': {
      size_t end = p + 1;
      while (end < s_.size() && At(end) != '"') end += CharLength(end);
      if (end >= s_.size()) return kErrTextNotClosed;
      *i = end + 1;
      return Operand(kTokText, s_.substr(p + 1, end - p - 1));
    }
    case '#':
    case '&': {
      size_t q = p + 1;
      char lead = 0, suffix = 0;
      std::string_view name;
      // "#" or "&" with no name after it still yields a token, with empty text.
      if (q < s_.size() && (IsNameStart(q) || At(q) == ';' || At(q) == ':' || At(q) == '\'')) {
        int32_t e = ReadName(&q, &lead, &suffix, &name);
        if (e) return e;
      }
      *i = q;
      return Operand(c == '#' ? kTokConstant : kTokPointer, name, lead, suffix);
    }
    case '?':
      if (At(p + 1) == '?') {
        if (sets_ > 0) return kErrBadSet;
        *i = p + 2;
        return Operand(kTokEmpty, s_.substr(p, 2));
      }
      return kErrInvalidToken;
    default: break;
  }
  // Digits and dots are taken in any number, plus at most one exponent letter with an optional
  // sign, so "1.5E-3" is one token; the text is not checked for validity here.
  if (IsDigitAt(p) || c == '.') {
    size_t q = p;
    bool exponent = false;
    while (q < s_.size()) {
      if (IsDigitAt(q) || At(q) == '.') {
        q += CharLength(q);
        continue;
      }
      uint8_t e = At(q);
      // By the t - 0x80 mapping these trails are the full-width E, e, D and d.
      bool fullWidthE = e == kFullWidthRow && (At(q + 1) == 0xC5 || At(q + 1) == 0xE5 ||
                                               At(q + 1) == 0xC4 || At(q + 1) == 0xE4);
      if (!exponent && (e == 'E' || e == 'e' || e == 'D' || e == 'd' || fullWidthE)) {
        exponent = true;
        q += fullWidthE ? 2 : 1;
        if (At(q) == '+' || At(q) == '-') ++q;
        continue;
      }
      break;
    }
    *i = q;
    return Operand(kTokNumber, s_.substr(p, q - p));
  }
  char lead = 0, suffix = 0;
  std::string_view name;
  size_t q = p;
  int32_t e = ReadName(&q, &lead, &suffix, &name);
  if (e) return e;
  *i = q;
  // The logic words count only without a suffix; a minus before one is an error.
  if (suffix == 0 && (GbkNamesEqual(name, "真") || GbkNamesEqual(name, "True") ||
                      GbkNamesEqual(name, "假") || GbkNamesEqual(name, "False"))) {
    if (negate_) return kErrMisplacedMinus;
    bool value = GbkNamesEqual(name, "真") || GbkNamesEqual(name, "True");
    return Operand(value ? kTokTrue : kTokFalse, name, lead);
  }
  return Operand(kTokName, name, lead, suffix);
}

int32_t Lexer::AfterOperand(size_t* i) {
  size_t p = *i;
  uint8_t c = At(p);
  switch (c) {
    case '(':
      // After an operand "(" opens an argument list, so only a name may precede it.
      if (last_ != kTokName) return kErrMisplacedOpenParen;
      open_.push_back(kParen);
      Push(kTokOpen);
      expectOperand_ = true;
      *i = p + 1;
      return 0;
    case ')':
      if (!Has(kParen)) return kErrParenthesesUnbalanced;
      if (!OpenInnermost(kParen)) return kErrBracketInParentheses;
      open_.pop_back();
      // After the closer an operator or another closer still follows, so expectOperand_ stays
      // false.
      Push(kTokClose);
      *i = p + 1;
      return 0;
    case ',':
      Push(kTokComma);
      expectOperand_ = true;
      *i = p + 1;
      return 0;
    case '.':
      if (last_ != kTokName && last_ != kTokIndexClose) return kErrMisplacedDot;
      Push(kTokDot);
      expectOperand_ = true;
      *i = p + 1;
      return 0;
    case '[':
      if (last_ != kTokName && last_ != kTokIndexClose) return kErrMisplacedOpenBracket;
      open_.push_back(kBracket);
      Push(kTokIndexOpen);
      expectOperand_ = true;
      *i = p + 1;
      return 0;
    case ']':
      // A number may end an index, as in "a[1]".
      if (last_ != kTokName && last_ != kTokClose && last_ != kTokNumber &&
          last_ != kTokIndexClose)
        return kErrMisplacedCloseBracket;
      if (!Has(kBracket)) return kErrBracketsUnbalanced;
      if (!OpenInnermost(kBracket)) return kErrParenthesisInBrackets;
      open_.pop_back();
      Push(kTokIndexClose);
      *i = p + 1;
      return 0;
    case '}':
      if (sets_ == 0) return kErrInvalidToken;
      --sets_;
      Push(kTokSetClose);
      *i = p + 1;
      return 0;
    default: break;
  }
  // Operators.
  int32_t code = 0;
  size_t length = 1;
  // Two-character operators are tried first so that "<>" is not read as "<" followed by ">".
  auto two = [&](char a, char b) { return c == uint8_t(a) && At(p + 1) == uint8_t(b); };
  if (two('<', '>')) code = kCodeNotEqual, length = 2;
  else if (two('<', '=')) code = kCodeLessEqual, length = 2;
  else if (two('>', '=')) code = kCodeGreaterEqual, length = 2;
  else if (two('?', '=')) code = kCodeApproxEqual, length = 2;
  else if (two('&', '&')) code = kCodeAnd, length = 2;
  else if (two('|', '|')) code = kCodeOr, length = 2;
  else {
    switch (c) {
      case '*': code = kCodeMultiply; break;
      case '/': code = kCodeDivide; break;
      case '\\': code = kCodeIntDivide; break;
      case '%': code = kCodeRemainder; break;
      case '+': code = kCodeAdd; break;
      case '-': code = kCodeSubtract; break;
      case '<': code = kCodeLess; break;
      case '>': code = kCodeGreater; break;
      case '=': code = kCodeEqual; break;
      default: return kErrInvalidToken;
    }
  }
  if (sets_ > 0) return kErrBadSet;
  // The first "=" at parenthesis depth 0 of a statement row is the assignment; later ones compare,
  // so "a = b = c" assigns the comparison b = c to a.
  if (code == kCodeEqual && statementRow_ && !assignmentSeen_ && ParenDepth() == 0) {
    assignmentSeen_ = true;
    if ((last_ != kTokName && last_ != kTokIndexClose) || Has(kBracket)) return kErrBadAssignment;
    code = kCodeAssign;
  }
  // The token code carries the operator's level and number, which the parser uses for grouping.
  Push(int16_t(OperatorByCode(code)->TokenCode()));
  expectOperand_ = true;
  *i = p + length;
  return 0;
}

}  // namespace

std::string_view TrimLine(std::string_view text) {
  auto ideographicSpaceAt = [&](size_t i) {
    return i + 1 < text.size() && uint8_t(text[i]) == 0xA1 && uint8_t(text[i + 1]) == 0xA1;
  };
  // Leading: whole characters from the start.
  while (!text.empty()) {
    if (text[0] == ' ' || text[0] == '\t') text.remove_prefix(1);
    else if (ideographicSpaceAt(0)) text.remove_prefix(2);
    else break;
  }
  // Trailing: find the start of every character, so that a trail byte is never taken for the
  // first byte of a space.
  size_t end = 0;
  for (size_t i = 0; i < text.size();) {
    size_t n = GbkCharLength(text, i);
    bool space = (n == 1 && (text[i] == ' ' || text[i] == '\t')) || (n == 2 && ideographicSpaceAt(i));
    i += n;
    if (!space) end = i;
  }
  // A line of only spaces leaves end at 0 and yields an empty view.
  return text.substr(0, end);
}

int32_t NormaliseLine(std::string_view text, std::string* out) {
  std::string first;
  // On a first-pass error *out is left untouched.
  int32_t e = FirstPass(text, first);
  if (e) return e;
  SecondPass(first, *out);
  return 0;
}

int32_t LexLine(std::string_view text, bool statementRow, LexedLine* out) {
  out->tokens.clear();
  int32_t e = NormaliseLine(text, &out->text);
  if (e) return e;
  // The tokens' views point into out->text, so that text must stay unchanged while the tokens are
  // in use.
  return Lexer(out->text, statementRow, out->tokens).Run();
}

double NumberTokenValue(std::string_view text) {
  char buf[128];
  size_t n = 0;
  // Text beyond 127 bytes is cut off before the conversion.
  for (size_t i = 0; i < text.size() && n + 1 < sizeof buf;) {
    uint8_t b = uint8_t(text[i]);
    if (b == kFullWidthRow && i + 1 < text.size()) {
      // A row-0xA3 byte pair turns into its ASCII byte, so full-width digits read as digits.
      b = uint8_t(uint8_t(text[i + 1]) - 0x80);
      i += 2;
    } else {
      ++i;
    }
    // The reading stops at D or d: "2D3" gives 2, while "2E3" gives 2000.
    if (b == 'D' || b == 'd') break;
    buf[n++] = char(b);
  }
  double v = 0;
  // from_chars leaves v unchanged when it reads nothing, so text such as "." gives 0; it stops at
  // the first byte it cannot take, so "1.2.3" gives 1.2.
  std::from_chars(buf, buf + n, v);
  return v;
}

std::string HalfWidthWithoutSpaces(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    uint8_t b = uint8_t(text[i]);
    size_t n = GbkCharLength(text, i);
    // Unlike FirstPass, this converts every row-0xA3 character, full-width letters and digits
    // included.
    if (n == 2 && b == kFullWidthRow) {
      uint8_t t = uint8_t(text[i + 1]);
      // A row-0xA3 pair whose trail lies outside 0xA1..0xFE is dropped entirely.
      if (t >= 0xA1 && t <= 0xFE) out += char(t - 0x80);
    } else if (n == 2 && b == 0xA1 && uint8_t(text[i + 1]) == 0xA1) {
      // an ideographic space
    } else if (!(n == 1 && b == ' ')) {
      out.append(text.data() + i, n);
    }
    i += n;
  }
  return out;
}

}  // namespace lumo
