#pragma once

// A dose worked out exactly. The numbers a dose comes from are decimals as they were written (a dose
// text, a typed weight or amount, a name list's strength, a record's "Max") or the age table's
// interpolated weights; their products, quotients and sums are fractions of two whole numbers of any
// size. In binary doubles 0.9 x 0.5 lands a hair beside 0.45 and rounds the wrong way; here 0.45 is 0.45,
// and a value rounds at a half only when it is exactly one.

#include <QString>
#include <memory>
#include <optional>

struct bignum_st;

namespace tolvanex::dose {

class ExactNumber {
public:
    ExactNumber(); // 0
    // The decimal that the double was read from: the shortest decimal that reads back as it (0.1 is 1/10,
    // not the binary fraction nearest to it). A value that is not finite is no number.
    ExactNumber(double value); // NOLINT(google-explicit-constructor): every double input converts alike
    // numerator / denominator; a denominator of 0 gives no number.
    static ExactNumber fraction(long long numerator, long long denominator);
    // A decimal as a dose text writes it ("15", "0.045", " 2.5 ", "1e-3"); nothing that is no decimal.
    static std::optional<ExactNumber> fromDecimalText(const QString& text);

    ExactNumber(const ExactNumber& other);
    ExactNumber& operator=(const ExactNumber& other);
    ExactNumber(ExactNumber&&) noexcept;
    ExactNumber& operator=(ExactNumber&&) noexcept;
    ~ExactNumber();

    // No number: from a double that is not finite, or a quotient by 0. It stays so through arithmetic.
    bool isNumber() const { return _number; }
    bool isPositive() const; // a number above 0

    ExactNumber operator+(const ExactNumber& other) const;
    ExactNumber operator*(const ExactNumber& other) const;
    ExactNumber operator/(const ExactNumber& other) const;

    // Numbers compare by value; no number compares equal to nothing and orders before every number.
    int compare(const ExactNumber& other) const;
    bool operator==(const ExactNumber& other) const {
        return _number && other._number && compare(other) == 0;
    }
    bool operator<(const ExactNumber& other) const { return compare(other) < 0; }
    bool operator>(const ExactNumber& other) const { return compare(other) > 0; }
    bool operator<=(const ExactNumber& other) const { return compare(other) <= 0; }
    bool operator>=(const ExactNumber& other) const { return compare(other) >= 0; }

    // Rounded to `decimals` places: the nearest, an exact half away from zero (0.45 -> 0.5, 0.495 -> 0.50,
    // 2.5 -> 3 at no decimals). A value below a half stays below, however close it comes.
    ExactNumber rounded(int decimals) const;
    // Rounded down to `decimals` places: the largest such value that is not above this one (a limit that
    // a figure at those decimals must not pass: 2.005 gives 2.00 at two decimals).
    ExactNumber floored(int decimals) const;
    // The same, written in fixed-point form with exactly that many decimals ("0.5", "1.00", "3"); "-" for
    // no number.
    QString fixed(int decimals) const;
    // Written with as few decimals as it needs ("2.005", "4", "0.5"), as a record writes a number; a value
    // that needs more than `maxDecimals` is written rounded to that many.
    QString decimalText(int maxDecimals = 20) const;
    // The nearest double (for a weight shown or handed to code that needs no exactness).
    double toDouble() const;

private:
    struct BigDeleter {
        void operator()(bignum_st* n) const;
    };
    using Big = std::unique_ptr<bignum_st, BigDeleter>;
    ExactNumber(Big numerator, Big denominator);
    void reduce();

    Big _num; // signed
    Big _den; // above 0
    bool _number = true;
};

} // namespace tolvanex::dose
