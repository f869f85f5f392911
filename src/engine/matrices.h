#pragma once
// Small dense matrices for the stiffness solution of the three- and four-level walls.

#include <cstdint>
#include <memory>
#include <vector>

using MatrixRow = std::vector<double>;

// The largest matrix whose determinant, cofactors and inverse are formed.
inline constexpr int kMaxDeterminantSize = 10;

class tMatrix {
  public:
    tMatrix(uint8_t rows, uint8_t cols);  // all elements 0

    uint8_t Rows() const { return rows_; }
    uint8_t Cols() const { return cols_; }

    double GetValue(int row, int col) const;        // 0 outside the matrix
    void SetValue(int row, int col, double value);  // ignored outside the matrix

    // this × other; nullptr when this->Cols() differs from other.Rows(). Each product is formed in
    // extended precision and the running sum is kept as a double after every term.
    std::unique_ptr<tMatrix> Multiply(const tMatrix& other) const;

    // Laplace expansion along the first row; 0 for a matrix that is not square, is 0 × 0 or is
    // larger than kMaxDeterminantSize (the expansion's n! terms grow out of reach beyond it).
    double Determinant() const;

    // Signed minor that omits `row` and `column`; 0 when not square, out of range, 1 × 1 or
    // larger than kMaxDeterminantSize.
    double Cofactor(int column, int row) const;

    // Adjugate over determinant; nullptr when not square or |det| < 1e-16 (absolute).
    std::unique_ptr<tMatrix> Inverse() const;

    // The same two operations into a matrix the caller owns, which must already have the
    // result's size; for the stiffness solution, which runs on every Calculate and must not
    // allocate. False (and `result` unchanged) where the others give nullptr or the size differs.
    bool MultiplyInto(const tMatrix& other, tMatrix& result) const;
    bool InverseInto(tMatrix& result) const;

  private:
    uint8_t rows_;
    uint8_t cols_;
    // Row-major elements: (r, c) at r·Cols + c. One block, so that the many small minors of an
    // inverse cost one allocation each.
    std::vector<double> Data;
};
