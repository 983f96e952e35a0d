/*
 * Stores rows of unequal width in one flat array, with a second array telling where each row
 * begins. Get and Set find an entry as the row's first index plus the column, after checking both
 * against the row's stored width.
 */
#include "text/LookupColumnTable.h"

#include "platform/Exceptions.h"

#include <algorithm>

LookupColumnTable::LookupColumnTable(int32_t columns, int32_t rows, const int32_t *rowColumns,
                                     int32_t fill)
    : rowFirst_((std::max(rows, 0) + 1) * static_cast<int32_t>(sizeof(int32_t)), true),
      columns_(std::max(columns, 0)), rows_(std::max(rows, 0)), fill_(fill) {
    auto *first = static_cast<int32_t *>(rowFirst_.GetData());
    int64_t total = 0;
    for (int32_t k = 0; k < rows_; ++k) {
        first[k] = static_cast<int32_t>(total);
        // Widths 2, 0, 3 give first indexes 0, 2, 2 and the end 5. A width above columns_ is cut
        // to it, a negative one counts as 0.
        total += std::clamp(rowColumns[k], 0, columns_);
        // The sum is 64-bit so that the byte size can be tested before it is narrowed.
        if (total * static_cast<int64_t>(sizeof(int32_t)) > INT32_MAX - 1) {
            throw CMemoryException();
        }
    }
    first[rows_] = static_cast<int32_t>(total);
    entries_ = XPointerHandle(static_cast<int32_t>(total * sizeof(int32_t)), false);
    std::fill_n(static_cast<int32_t *>(entries_.GetData()), total, fill);
}

int32_t LookupColumnTable::Get(int32_t column, int32_t row) const {
    if (row < 0 || row >= rows_ || column < 0) {
        return fill_;
    }
    const auto *first = static_cast<const int32_t *>(rowFirst_.GetData());
    // The extra end index lets the last row be measured like the others.
    if (column >= first[row + 1] - first[row]) {
        return fill_;
    }
    return static_cast<const int32_t *>(entries_.GetData())[first[row] + column];
}

void LookupColumnTable::Set(int32_t column, int32_t row, int32_t value) {
    if (row < 0 || row >= rows_ || column < 0) {
        return;
    }
    const auto *first = static_cast<const int32_t *>(rowFirst_.GetData());
    if (column < first[row + 1] - first[row]) {
        static_cast<int32_t *>(entries_.GetData())[first[row] + column] = value;
    }
}
