#pragma once

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <vector>

/// The pixels a batch of brushes covers, a bit a pixel in rows of 64-pixel words: covering a rectangle is a word or
/// two of OR a row however many brushes overlap it, and the covered rows then hand back their stretches joined, each
/// pixel once.
class RowCoverage {
public:
    /// Starts a batch over `rows` rows of `width` pixels, with nothing covered.
    void reset(int64_t rows, int64_t width)
    {
        clearCovered();
        wordsPerRow_ = (std::max<int64_t>(width, 0) + 63) / 64;
        words_.resize(std::size_t(std::max<int64_t>(rows, 0) * wordsPerRow_));
    }
    /// Covers pixels first..last of rows firstRow..lastRow, all inclusive and inside the rows given to reset.
    void cover(int64_t firstRow, int64_t lastRow, int64_t first, int64_t last)
    {
        const int64_t firstWord = first >> 6;
        const int64_t lastWord = last >> 6;
        const uint64_t fromFirst = ~uint64_t(0) << (first & 63);
        const uint64_t toLast = ~uint64_t(0) >> (63 - (last & 63));
        // A local stride: the words written are of a type that may alias the member.
        const int64_t stride = wordsPerRow_;
        uint64_t* words = &words_[std::size_t(firstRow * stride)];
        // The word test outside the row loops: inside them it costs a copy tick some 7 % of its instructions.
        if (firstWord == lastWord) {
            for (int64_t row = firstRow; row <= lastRow; ++row, words += stride) {
                words[firstWord] |= fromFirst & toLast;
            }
        } else {
            for (int64_t row = firstRow; row <= lastRow; ++row, words += stride) {
                words[firstWord] |= fromFirst;
                std::fill(words + firstWord + 1, words + lastWord, ~uint64_t(0));
                words[lastWord] |= toLast;
            }
        }
        rows_ = { std::min(rows_.first, firstRow), std::max(rows_.last, lastRow) };
        wordsTouched_ = { std::min(wordsTouched_.first, firstWord), std::max(wordsTouched_.last, lastWord) };
    }
    /// Calls visit(row, first, last) for each joined stretch of covered pixels, rows in ascending order, and leaves
    /// nothing covered.
    template <typename Visit> void takeRuns(Visit&& visit)
    {
        const Range rows = rows_;
        const Range touched = wordsTouched_;
        for (int64_t row = rows.first; row <= rows.last; ++row) {
            uint64_t* const words = &words_[std::size_t(row * wordsPerRow_)];
            int64_t runStart = -1;
            for (int64_t word = touched.first; word <= touched.last; ++word) {
                const uint64_t bits = words[word];
                if (!bits && runStart < 0) {
                    continue;
                }
                words[word] = 0;
                const int64_t base = word * 64;
                int position = 0;
                // Alternately the next covered bit, which starts a run, and the next clear one, which ends it.
                while (position < 64) {
                    const uint64_t ahead = (runStart < 0 ? bits : ~bits) >> position;
                    if (!ahead) {
                        break;
                    }
                    position += std::countr_zero(ahead);
                    if (runStart < 0) {
                        runStart = base + position;
                    } else {
                        visit(row, runStart, base + position - 1);
                        runStart = -1;
                    }
                }
            }
            if (runStart >= 0) {
                visit(row, runStart, touched.last * 64 + 63);
            }
        }
        rows_ = {};
        wordsTouched_ = {};
    }

private:
    struct Range {
        int64_t first = INT64_MAX;
        int64_t last = INT64_MIN;
    };
    void clearCovered()
    {
        for (int64_t row = rows_.first; row <= rows_.last; ++row) {
            uint64_t* const words = &words_[std::size_t(row * wordsPerRow_)];
            std::fill(words + wordsTouched_.first, words + wordsTouched_.last + 1, 0);
        }
        rows_ = {};
        wordsTouched_ = {};
    }

    int64_t wordsPerRow_ = 0;
    std::vector<uint64_t> words_;
    /// The rows and the words of a row that may hold covered bits.
    Range rows_;
    Range wordsTouched_;
};
