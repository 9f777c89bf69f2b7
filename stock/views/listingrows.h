#pragma once

#include "stock/rules/listedline.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace stock {

// The movement listing's lines between reading and the grid: what the grid shows of each line
// (its flags, numbers and five texts, not its ID), packed one line after another into blocks:
// about 20 bytes a line besides its texts' UTF-16 units, where a ListedLine takes several
// hundred. The lines are read back once, in order, and each block is released as soon as it
// has been read.
class ListingRows {
public:
    void append(const ListedLine& line);
    qsizetype size() const { return count_; }

    // The shown values of one line as read back: the texts point into the block they were
    // packed in and stay valid only until the next line is read.
    struct Row {
        std::uint16_t damaged = 0;
        std::int64_t price = 0;
        std::int64_t amount = 0;
        double date = 0;
        float quantityIn = 0;
        float quantityOut = 0;
        QString number;
        QString name;
        QString unit;
        QString merchant;
        QString remark;

        bool isDamaged(ListedLine::Column column) const { return (damaged & column) != 0; }
    };

    // Reads the next line into `row`; false once every line has been read, and then every
    // block is released and the rows are empty.
    bool takeNext(Row& row);

private:
    static constexpr std::size_t kBlockBytes = std::size_t(1) << 20;

    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0; // bytes written
    };

    char* reserve(std::size_t bytes);

    std::vector<Block> blocks_;
    std::size_t capacity_ = 0; // of the last block
    qsizetype count_ = 0;
    std::size_t readBlock_ = 0;
    std::size_t readOffset_ = 0;
};

} // namespace stock
