/*
 * Does exact arithmetic on signed fractions of OpenSSL big numbers, so nothing is rounded until a
 * caller asks for decimals. Decimal texts, doubles and pairs of whole numbers become a numerator
 * and a denominator, and the results of arithmetic and rounding pass through the private
 * constructor, where reduce brings them to lowest terms with a denominator above 0. Comparing and
 * rounding rely on that positive denominator. A value that is no number still holds two valid big
 * numbers and is told apart by its flag, so arithmetic has to carry the flag on as well.
 */
#include "core/dose/exactnumber.h"

#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <openssl/bn.h>
#include <string>

namespace tolvanex::dose {

namespace {

// One context per thread for the products and quotients of big numbers.
BN_CTX* bigContext() {
    struct Context {
        BN_CTX* ctx = BN_CTX_new();
        ~Context() { BN_CTX_free(ctx); }
    };
    // OpenSSL's context is scratch space that two threads must not use at once; this one is freed
    // when its thread ends.
    thread_local Context context;
    return context.ctx;
}

// A decimal's exponent beyond this is no dose a file writes; it would only make huge numbers.
constexpr int kLargestExponent = 400;

} // namespace

void ExactNumber::BigDeleter::operator()(bignum_st* n) const {
    BN_free(n);
}

namespace {

// The caller owns the result. The magnitude is taken in unsigned arithmetic because negating the
// smallest long long would overflow, and the sign is set separately since BN_set_word takes an
// unsigned word.
BIGNUM* newBig(long long value) {
    BIGNUM* n = BN_new();
    const unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    BN_set_word(n, static_cast<BN_ULONG>(magnitude));
    BN_set_negative(n, value < 0 ? 1 : 0);
    return n;
}

// The caller owns the result. The power must be 0 or more, so callers clamp or negate theirs
// first; tenTo(0) is 1.
BIGNUM* tenTo(int power) {
    BIGNUM* result = newBig(1);
    BIGNUM* ten = newBig(10);
    BIGNUM* p = newBig(power);
    BN_exp(result, ten, p, bigContext());
    BN_free(ten);
    BN_free(p);
    return result;
}

// Sign, digits and exponent of a decimal in the form "[+-]digits[.digits][e[+-]digits]".
std::optional<std::pair<std::string, int>> decimalParts(const std::string& text) {
    // Either group of digits may be empty, so "5." and ".5" pass; the test below refuses a text
    // with neither, such as "." or "-".
    static const QRegularExpression decimal(
        QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?(?:[eE]([+-]?\\d+))?$"));
    const QRegularExpressionMatch m = decimal.match(QString::fromStdString(text));
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    const QString exponentText = m.captured(4);
    bool ok = true;
    const long long exponent = exponentText.isEmpty() ? 0 : exponentText.toLongLong(&ok);
    // An exponent too long for a long long clears ok and is refused like one beyond the limit.
    if (!ok || exponent > kLargestExponent || exponent < -kLargestExponent)
        return std::nullopt;
    const QString fraction = m.captured(3);
    std::string digits = (m.captured(2) + fraction).toStdString();
    // Leading zeros go, and a text of zeros alone becomes a single "0", which then takes no minus
    // sign.
    const size_t first = digits.find_first_not_of('0');
    digits = first == std::string::npos ? std::string("0") : digits.substr(first);
    if (m.captured(1) == QLatin1String("-") && digits != "0")
        digits.insert(digits.begin(), '-');
    // Each digit of the fraction lowers the exponent by one: "1.50e1" gives the digits "150" and
    // the exponent 1 - 2 = -1, which is 15.
    return std::make_pair(digits, static_cast<int>(exponent) - static_cast<int>(fraction.size()));
}

} // namespace

ExactNumber::ExactNumber()
    : _num(newBig(0))
    , _den(newBig(1)) {}

// Takes ownership of both numbers, which need not be in lowest terms yet.
ExactNumber::ExactNumber(Big numerator, Big denominator)
    : _num(std::move(numerator))
    , _den(std::move(denominator)) {
    reduce();
}

std::optional<ExactNumber> ExactNumber::fromDecimalText(const QString& text) {
    const auto parts = decimalParts(text.trimmed().toStdString());
    if (!parts)
        return std::nullopt;
    // BN_dec2bn allocates the number when handed a null pointer and reads the leading minus sign
    // itself. "2.5" arrives as 25 with exponent -1, becomes 25/10 and is reduced to 5/2.
    BIGNUM* digits = nullptr;
    BN_dec2bn(&digits, parts->first.c_str());
    const int exponent = parts->second;
    if (exponent >= 0) {
        Big scale(tenTo(exponent));
        BN_mul(digits, digits, scale.get(), bigContext());
        return ExactNumber(Big(digits), Big(newBig(1)));
    }
    return ExactNumber(Big(digits), Big(tenTo(-exponent)));
}

// Starting from the default constructor gives both pointers a value (0/1), so the early return for
// an infinity or a NaN still leaves an object that can be copied and calculated with.
ExactNumber::ExactNumber(double value)
    : ExactNumber() {
    if (!std::isfinite(value)) {
        _number = false;
        return;
    }
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // at most 24 characters. A finite double's exponent lies well within the limit for decimal
    // texts.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    const auto exact = fromDecimalText(QString::fromLatin1(buffer, written.ptr - buffer));
    if (exact)
        *this = *exact;
    else
        _number = false;
}

ExactNumber ExactNumber::fraction(long long numerator, long long denominator) {
    if (denominator == 0) {
        ExactNumber none;
        none._number = false;
        return none;
    }
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    return ExactNumber(Big(newBig(numerator)), Big(newBig(denominator)));
}

ExactNumber::ExactNumber(const ExactNumber& other)
    : _num(BN_dup(other._num.get()))
    , _den(BN_dup(other._den.get()))
    , _number(other._number) {}

ExactNumber& ExactNumber::operator=(const ExactNumber& other) {
    if (this != &other) {
        _num.reset(BN_dup(other._num.get()));
        _den.reset(BN_dup(other._den.get()));
        _number = other._number;
    }
    return *this;
}

// The source is left with null pointers: it may be destroyed or assigned to, but not calculated
// with.
ExactNumber::ExactNumber(ExactNumber&& other) noexcept
    : _num(std::move(other._num))
    , _den(std::move(other._den))
    , _number(other._number) {}

ExactNumber& ExactNumber::operator=(ExactNumber&& other) noexcept {
    // Swapping hands the old numbers to the source, which frees them when it is destroyed, and
    // makes assignment to itself harmless.
    std::swap(_num, other._num);
    std::swap(_den, other._den);
    std::swap(_number, other._number);
    return *this;
}

ExactNumber::~ExactNumber() = default;

void ExactNumber::reduce() {
    if (BN_is_zero(_den.get())) {
        // A zero denominator is replaced by 0/1 so that later products and comparisons never meet
        // it; from here only the flag tells this value from a real 0.
        _number = false;
        BN_zero(_num.get());
        BN_one(_den.get());
        return;
    }
    if (BN_is_negative(_den.get())) {
        BN_set_negative(_den.get(), 0);
        BN_set_negative(_num.get(), !BN_is_negative(_num.get()));
    }
    Big gcd(BN_new());
    // The gcd of 0 and q is q, so every zero ends as 0/1. Keeping to lowest terms also stops the
    // numbers from growing through a chain of calculations.
    BN_gcd(gcd.get(), _num.get(), _den.get(), bigContext());
    if (!BN_is_one(gcd.get()) && !BN_is_zero(gcd.get())) {
        BN_div(_num.get(), nullptr, _num.get(), gcd.get(), bigContext());
        BN_div(_den.get(), nullptr, _den.get(), gcd.get(), bigContext());
    }
}

bool ExactNumber::isPositive() const {
    return _number && !BN_is_zero(_num.get()) && !BN_is_negative(_num.get());
}

ExactNumber ExactNumber::operator+(const ExactNumber& other) const {
    Big a(BN_new());
    Big b(BN_new());
    Big den(BN_new());
    BN_mul(a.get(), _num.get(), other._den.get(), bigContext());
    BN_mul(b.get(), other._num.get(), _den.get(), bigContext());
    BN_add(a.get(), a.get(), b.get());
    BN_mul(den.get(), _den.get(), other._den.get(), bigContext());
    ExactNumber sum(std::move(a), std::move(den));
    sum._number = _number && other._number;
    return sum;
}

ExactNumber ExactNumber::operator*(const ExactNumber& other) const {
    Big num(BN_new());
    Big den(BN_new());
    BN_mul(num.get(), _num.get(), other._num.get(), bigContext());
    BN_mul(den.get(), _den.get(), other._den.get(), bigContext());
    ExactNumber product(std::move(num), std::move(den));
    product._number = _number && other._number;
    return product;
}

ExactNumber ExactNumber::operator/(const ExactNumber& other) const {
    Big num(BN_new());
    Big den(BN_new());
    BN_mul(num.get(), _num.get(), other._den.get(), bigContext());
    BN_mul(den.get(), _den.get(), other._num.get(), bigContext());
    ExactNumber quotient(std::move(num), std::move(den)); // a quotient by 0 is no number
    // The quotient's own flag must stay in this test, since reduce clears it for a divisor of 0;
    // the operands' flags alone would turn that quotient into an ordinary 0.
    quotient._number = quotient._number && _number && other._number;
    return quotient;
}

// Cross-multiplies instead of dividing, which keeps the order because both denominators are above
// 0: 1/3 against 1/2 compares 2 with 3. When either side is no number, only the flags are
// compared.
int ExactNumber::compare(const ExactNumber& other) const {
    if (!_number || !other._number)
        return (_number ? 1 : 0) - (other._number ? 1 : 0);
    Big a(BN_new());
    Big b(BN_new());
    BN_mul(a.get(), _num.get(), other._den.get(), bigContext());
    BN_mul(b.get(), other._num.get(), _den.get(), bigContext());
    return BN_cmp(a.get(), b.get());
}

ExactNumber ExactNumber::rounded(int decimals) const {
    if (!_number)
        return *this;
    decimals = std::max(decimals, 0);
    // |n| x 10^d / q, plus a half, cut to a whole number: 2 |n| 10^d + q over 2q.
    Big scale(tenTo(decimals));
    Big twice(BN_new());
    BN_copy(twice.get(), _num.get());
    // The sign is set aside so that adding the half moves away from zero on both sides: -2.5 at no
    // decimals gives (2 x 5 + 2) / 4 = 3, then -3. At one decimal 0.45, held as 9/20, gives (2 x
    // 90 + 20) / 40 = 5, so 5/10.
    BN_set_negative(twice.get(), 0);
    BN_mul(twice.get(), twice.get(), scale.get(), bigContext());
    BN_lshift1(twice.get(), twice.get());
    BN_add(twice.get(), twice.get(), _den.get());
    Big twoDen(BN_new());
    BN_lshift1(twoDen.get(), _den.get());
    Big whole(BN_new());
    BN_div(whole.get(), nullptr, twice.get(), twoDen.get(), bigContext());
    BN_set_negative(whole.get(), BN_is_negative(_num.get()));
    return ExactNumber(std::move(whole), std::move(scale));
}

ExactNumber ExactNumber::floored(int decimals) const {
    if (!_number)
        return *this;
    decimals = std::max(decimals, 0);
    Big scale(tenTo(decimals));
    Big scaled(BN_new());
    BN_mul(scaled.get(), _num.get(), scale.get(), bigContext());
    Big whole(BN_new());
    Big rest(BN_new());
    BN_div(whole.get(), rest.get(), scaled.get(), _den.get(), bigContext()); // towards zero
    // Division cuts towards zero, which for a negative value with a remainder lies above it, so
    // one more is taken off: -2.005 at two decimals is cut to -200 and becomes -201, or -2.01.
    if (BN_is_negative(_num.get()) && !BN_is_zero(rest.get()))
        BN_sub_word(whole.get(), 1);
    return ExactNumber(std::move(whole), std::move(scale));
}

QString ExactNumber::decimalText(int maxDecimals) const {
    if (!_number)
        return fixed(0);
    // Takes the first count of decimals at which rounding changes nothing: 2.005 differs from 2,
    // 2.0 and 2.01, and matches at three.
    for (int decimals = 0; decimals < maxDecimals; ++decimals) {
        if (rounded(decimals) == *this)
            return fixed(decimals);
    }
    return fixed(maxDecimals);
}

QString ExactNumber::fixed(int decimals) const {
    if (!_number)
        return QStringLiteral("-");
    decimals = std::max(decimals, 0);
    // The rounded value times 10^d is a whole number: its digits, with the point put in.
    const ExactNumber r = rounded(decimals);
    // The rounded value was reduced, so its denominator need not be 10^d any more, but it still
    // divides 10^d and the division leaves no remainder: 0.50 is held as 1/2, and 1 x 100 / 2 =
    // 50.
    Big scale(tenTo(decimals));
    Big whole(BN_new());
    BN_mul(whole.get(), r._num.get(), scale.get(), bigContext());
    BN_div(whole.get(), nullptr, whole.get(), r._den.get(), bigContext());
    // The sign is read after rounding, so -0.001 at two decimals is written "0.00" without a
    // minus.
    const bool negative = BN_is_negative(whole.get()) && !BN_is_zero(whole.get());
    BN_set_negative(whole.get(), 0);
    char* text = BN_bn2dec(whole.get());
    std::string digits(text);
    OPENSSL_free(text);
    // Pads to at least one digit before the point: "50" at two decimals becomes "050", then
    // "0.50".
    if (digits.size() < static_cast<size_t>(decimals) + 1)
        digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
    if (decimals > 0)
        digits.insert(digits.size() - static_cast<size_t>(decimals), 1, '.');
    if (negative)
        digits.insert(digits.begin(), '-');
    return QString::fromLatin1(digits.data(), static_cast<qsizetype>(digits.size()));
}

double ExactNumber::toDouble() const {
    if (!_number)
        return std::nan("");
    // Twenty significant digits of the quotient, read back as a double.
    const int numDigits = BN_num_bits(_num.get()) * 30103 / 100000;
    const int denDigits = BN_num_bits(_den.get()) * 30103 / 100000;
    // Bit lengths times log10(2) estimate the digit counts, and the shift scales the quotient to
    // about twenty digits before the whole-number division. For 1/3 both estimates are 0, so 10^20
    // / 3 is cut to twenty threes and read with "e-20".
    const int shift = 20 - (numDigits - denDigits);
    Big scaled(BN_new());
    BN_copy(scaled.get(), _num.get());
    if (shift > 0) {
        Big scale(tenTo(shift));
        BN_mul(scaled.get(), scaled.get(), scale.get(), bigContext());
        BN_div(scaled.get(), nullptr, scaled.get(), _den.get(), bigContext());
    } else {
        Big scale(tenTo(-shift));
        Big den(BN_new());
        BN_mul(den.get(), _den.get(), scale.get(), bigContext());
        BN_div(scaled.get(), nullptr, scaled.get(), den.get(), bigContext());
    }
    char* text = BN_bn2dec(scaled.get());
    // The text has an exponent but no decimal point, so strtod reads it alike under every locale.
    const std::string digits = std::string(text) + "e" + std::to_string(-shift);
    OPENSSL_free(text);
    return std::strtod(digits.c_str(), nullptr);
}

} // namespace tolvanex::dose
