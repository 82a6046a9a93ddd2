#pragma once
// A rows x cols array indexed [row, column], stored row by row. Every cell is a plain object
// (bool cells take a byte each rather than std::vector<bool>'s packed bits), so reading a cell
// is one load and a cell can be referred to.
#include <cstddef>
#include <vector>

template <class T>
class Grid {
 public:
  Grid() = default;
  Grid(int rows, int cols, const T& fill = T()) { Resize(rows, cols, fill); }

  void Resize(int rows, int cols, const T& fill = T()) {
    rows_ = rows < 0 ? 0 : rows;
    cols_ = cols < 0 ? 0 : cols;
    data_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_) + kSlack,
                 Cell{fill});
  }
  void Fill(const T& value) { data_.assign(data_.size(), Cell{value}); }

  [[nodiscard]] int rows() const { return rows_; }
  [[nodiscard]] int cols() const { return cols_; }
  [[nodiscard]] bool Inside(int r, int c) const {
    return r >= 0 && r < rows_ && c >= 0 && c < cols_;
  }

  T& operator()(int r, int c) { return data_[Index(r, c)].value; }
  const T& operator()(int r, int c) const { return data_[Index(r, c)].value; }
  // The bytes of row r's cells, one cell after the other (for bool: 0 or 1 each); at least 16
  // bytes can be read from there, the bytes past the row's end being the next row's or spare.
  [[nodiscard]] const unsigned char* RowBytes(int r) const {
    return reinterpret_cast<const unsigned char*>(data_.data() + Index(r, 0));
  }

 private:
  struct Cell {
    T value;
  };
  static_assert(sizeof(Cell) == sizeof(T));
  // Spare cells after the last row, so that a row of bytes can be read 16 at a time.
  static constexpr std::size_t kSlack = sizeof(T) == 1 ? 16 : 0;
  [[nodiscard]] std::size_t Index(int r, int c) const {
    return static_cast<std::size_t>(r) * static_cast<std::size_t>(cols_) +
           static_cast<std::size_t>(c);
  }
  int rows_ = 0;
  int cols_ = 0;
  std::vector<Cell> data_;
};
