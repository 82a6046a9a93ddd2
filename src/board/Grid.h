#pragma once
// A rows x cols array indexed [row, column], stored row by row.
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
    data_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_), fill);
  }
  void Fill(const T& value) { data_.assign(data_.size(), value); }

  [[nodiscard]] int rows() const { return rows_; }
  [[nodiscard]] int cols() const { return cols_; }
  [[nodiscard]] bool Inside(int r, int c) const {
    return r >= 0 && r < rows_ && c >= 0 && c < cols_;
  }

  typename std::vector<T>::reference operator()(int r, int c) { return data_[Index(r, c)]; }
  typename std::vector<T>::const_reference operator()(int r, int c) const {
    return data_[Index(r, c)];
  }

 private:
  [[nodiscard]] std::size_t Index(int r, int c) const {
    return static_cast<std::size_t>(r) * static_cast<std::size_t>(cols_) +
           static_cast<std::size_t>(c);
  }
  int rows_ = 0;
  int cols_ = 0;
  std::vector<T> data_;
};
