#include "matrices.h"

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

// Laplace expansion along the first row of the n × n block of the row-major `a` (row length
// `stride`) made of the listed rows and columns, in their order: each term is formed in extended
// precision and the sum kept as a double after every term. The minors are named by their index
// lists, so no element is copied and nothing is allocated; the walls' systems are at most 4 × 4.
// The 2 × 2 determinant of rows r0, r1 at columns c0, c1: the expansion below with its 1 × 1
// minors written out.
inline double Determinant2(const double* r0, const double* r1, int c0, int c1) {
    const double first = static_cast<double>(0.0 + static_cast<long double>(r0[c0]) * r1[c1]);
    return static_cast<double>(first + -static_cast<long double>(r0[c1]) * r1[c0]);
}

double DeterminantOf(const double* a, int stride, const int* rows, const int* cols, int n) {
    if (n == 0) return 0.0;
    const double* r0 = a + rows[0] * stride;
    if (n == 1) return r0[cols[0]];
    const double* r1 = a + rows[1] * stride;
    if (n == 2) return Determinant2(r0, r1, cols[0], cols[1]);
    if (n == 3) {  // the expansion below with its 2 × 2 minors written out (the cofactors of 4 × 4)
        const double* r2 = a + rows[2] * stride;
        const int c0 = cols[0], c1 = cols[1], c2 = cols[2];
        double sum = static_cast<double>(0.0 + static_cast<long double>(r0[c0]) *
                                                   Determinant2(r1, r2, c1, c2));
        sum = static_cast<double>(sum +
                                  -static_cast<long double>(r0[c1]) * Determinant2(r1, r2, c0, c2));
        return static_cast<double>(sum +
                                   static_cast<long double>(r0[c2]) * Determinant2(r1, r2, c0, c1));
    }
    int minorCols[kMaxDeterminantSize];
    double sum = 0.0;
    long double sign = 1.0L;
    for (int i = 0; i < n; ++i) {
        for (int c = 0, k = 0; c < n; ++c)
            if (c != i) minorCols[k++] = cols[c];
        const long double term = static_cast<long double>(r0[cols[i]]) * sign;
        sum =
            static_cast<double>(sum + term * DeterminantOf(a, stride, rows + 1, minorCols, n - 1));
        sign = -sign;
    }
    return sum;
}

// 0, 1, …, n − 1, leaving out `skip`, into `out`.
void IndexesWithout(int n, int skip, int* out) {
    for (int i = 0; i < n; ++i)
        if (i != skip) *out++ = i;
}

}  // namespace

double tMatrix::Determinant() const {
    if (rows_ != cols_ || rows_ > kMaxDeterminantSize) return 0.0;
    int all[kMaxDeterminantSize];
    IndexesWithout(rows_, -1, all);
    return DeterminantOf(Data.data(), cols_, all, all, rows_);
}

double tMatrix::Cofactor(int column, int row) const {
    if (rows_ != cols_ || rows_ <= 1) return 0.0;
    if (column < 0 || column >= cols_ || row < 0 || row >= rows_) return 0.0;
    if (rows_ > kMaxDeterminantSize) return 0.0;
    int minorRows[kMaxDeterminantSize], minorCols[kMaxDeterminantSize];
    IndexesWithout(rows_, row, minorRows);
    IndexesWithout(cols_, column, minorCols);
    const double d = DeterminantOf(Data.data(), cols_, minorRows, minorCols, rows_ - 1);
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
