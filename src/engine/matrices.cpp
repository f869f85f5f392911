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
    for (int i = 0; i < rows_; ++i) {
        for (int j = 0; j < other.cols_; ++j) {
            double sum = 0.0;
            for (int k = 0; k < cols_; ++k)
                sum = static_cast<double>(sum + static_cast<long double>(GetValue(i, k)) *
                                                    other.GetValue(k, j));
            result->SetValue(i, j, sum);
        }
    }
    return result;
}

tMatrix tMatrix::Minor(int skipRow, int skipCol) const {
    tMatrix m(static_cast<uint8_t>(rows_ - 1), static_cast<uint8_t>(cols_ - 1));
    for (int r = 0, mr = 0; r < rows_; ++r) {
        if (r == skipRow) continue;
        for (int c = 0, mc = 0; c < cols_; ++c) {
            if (c == skipCol) continue;
            m.Data[mr * m.cols_ + mc++] = Data[r * cols_ + c];
        }
        ++mr;
    }
    return m;
}

double tMatrix::Determinant() const {
    if (rows_ != cols_ || rows_ == 0) return 0.0;
    if (rows_ == 1) return Data[0];
    double sum = 0.0;
    long double sign = 1.0L;
    for (int i = 0; i < cols_; ++i) {
        const long double term = static_cast<long double>(Data[i]) * sign;
        sum = static_cast<double>(sum + term * Minor(0, i).Determinant());
        sign = -sign;
    }
    return sum;
}

double tMatrix::Cofactor(int column, int row) const {
    if (rows_ != cols_ || rows_ <= 1) return 0.0;
    if (column < 0 || column >= cols_ || row < 0 || row >= rows_) return 0.0;
    const double d = Minor(row, column).Determinant();
    return ((row + column) % 2 != 0) ? -d : d;
}

std::unique_ptr<tMatrix> tMatrix::Inverse() const {
    if (rows_ != cols_) return nullptr;
    const double d = Determinant();
    if (SameValue(d, 0.0)) return nullptr;
    auto result = std::make_unique<tMatrix>(rows_, cols_);
    if (rows_ == 1) {
        result->SetValue(0, 0, static_cast<double>(1.0L / Data[0]));
        return result;
    }
    const double f = static_cast<double>(1.0L / d);
    for (int i = 0; i < rows_; ++i)
        for (int j = 0; j < cols_; ++j)
            result->SetValue(i, j,
                             static_cast<double>(static_cast<long double>(Cofactor(i, j)) * f));
    return result;
}
