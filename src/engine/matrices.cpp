#include "matrices.h"

#include <array>

#include "misc.h"

tMatrix::tMatrix(uint8_t rows, uint8_t cols)
    : rows_(rows), cols_(cols), Data(static_cast<size_t>(rows) * cols, 0.0) {}

double tMatrix::GetValue(int row, int col) const {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return 0.0;
    return Data[row * cols_ + col];
}

void tMatrix::SetValue(int row, int col, double value) {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return;
    Data[row * cols_ + col] = value;
}

std::unique_ptr<tMatrix> tMatrix::Multiply(const tMatrix& other) const {
    if (cols_ != other.rows_) return nullptr;
    auto result = std::make_unique<tMatrix>(rows_, other.cols_);
    MultiplyInto(other, *result);
    return result;
}

bool tMatrix::MultiplyInto(const tMatrix& other, tMatrix& result) const {
    if (cols_ != other.rows_ || result.rows_ != rows_ || result.cols_ != other.cols_) return false;
    for (int i = 0; i < rows_; ++i) {
        for (int j = 0; j < other.cols_; ++j) {
            double sum = 0.0;
            for (int k = 0; k < cols_; ++k)
                sum = static_cast<double>(sum + static_cast<long double>(GetValue(i, k)) *
                                                    other.GetValue(k, j));
            result.SetValue(i, j, sum);
        }
    }
    return true;
}

namespace {

// Copies the (n−1) × (n−1) minor of the n × n row-major block `a` that omits one row and one
// column into `out`, keeping the order of the remaining rows and columns.
void CopyMinor(const double* a, int n, int skipRow, int skipCol, double* out) {
    for (int r = 0; r < n; ++r) {
        if (r == skipRow) continue;
        for (int c = 0; c < n; ++c)
            if (c != skipCol) *out++ = a[r * n + c];
    }
}

// Laplace expansion along the first row of the n × n row-major block `a`: each term is formed in
// extended precision and the sum kept as a double after every term. Small minors live on the
// stack, so the 3 × 3 and 4 × 4 systems of the walls allocate nothing.
double DeterminantOf(const double* a, int n) {
    if (n == 0) return 0.0;
    if (n == 1) return a[0];
    if (n == 2) {  // the expansion below with its 1 × 1 minors written out
        const double first = static_cast<double>(0.0 + static_cast<long double>(a[0]) * a[3]);
        return static_cast<double>(first + -static_cast<long double>(a[1]) * a[2]);
    }
    const int m = n - 1;
    std::array<double, 64> small;
    std::vector<double> large;
    double* minor = small.data();
    if (m * m > static_cast<int>(small.size())) {
        large.resize(static_cast<size_t>(m) * m);
        minor = large.data();
    }
    double sum = 0.0;
    long double sign = 1.0L;
    for (int i = 0; i < n; ++i) {
        CopyMinor(a, n, 0, i, minor);
        const long double term = static_cast<long double>(a[i]) * sign;
        sum = static_cast<double>(sum + term * DeterminantOf(minor, m));
        sign = -sign;
    }
    return sum;
}

}  // namespace

double tMatrix::Determinant() const {
    if (rows_ != cols_) return 0.0;
    return DeterminantOf(Data.data(), rows_);
}

double tMatrix::Cofactor(int column, int row) const {
    if (rows_ != cols_ || rows_ <= 1) return 0.0;
    if (column < 0 || column >= cols_ || row < 0 || row >= rows_) return 0.0;
    const int m = rows_ - 1;
    // The minors of the walls' systems fit on the stack.
    std::array<double, 64> small;
    std::vector<double> large;
    double* minor = small.data();
    if (m * m > static_cast<int>(small.size())) {
        large.resize(static_cast<size_t>(m) * m);
        minor = large.data();
    }
    CopyMinor(Data.data(), rows_, row, column, minor);
    const double d = DeterminantOf(minor, m);
    return ((row + column) % 2 != 0) ? -d : d;
}

std::unique_ptr<tMatrix> tMatrix::Inverse() const {
    if (rows_ != cols_) return nullptr;
    auto result = std::make_unique<tMatrix>(rows_, cols_);
    if (!InverseInto(*result)) return nullptr;
    return result;
}

bool tMatrix::InverseInto(tMatrix& result) const {
    if (rows_ != cols_ || result.rows_ != rows_ || result.cols_ != cols_) return false;
    const double d = Determinant();
    if (SameValue(d, 0.0)) return false;
    if (rows_ == 1) {
        result.SetValue(0, 0, static_cast<double>(1.0L / Data[0]));
        return true;
    }
    const double f = static_cast<double>(1.0L / d);
    for (int i = 0; i < rows_; ++i)
        for (int j = 0; j < cols_; ++j)
            result.SetValue(i, j,
                            static_cast<double>(static_cast<long double>(Cofactor(i, j)) * f));
    return true;
}
