#pragma once

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

// The design's long loops run on every core; each piece gets a contiguous
// range so that results do not depend on the number of threads.
inline int DesignThreads() {
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

template <typename Body> void ParallelRanges(long count, Body body) {
    const int threads = static_cast<int>(std::min<long>(DesignThreads(), std::max(count, 1L)));
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(body, t, count * t / threads, count * (t + 1) / threads);
    body(0, 0L, count / threads);
    for (std::thread& thread : pool)
        thread.join();
}

// The lower triangle of left^T * right, for a product known to be symmetric:
// half the work, the columns cut so that each thread gets an equal share.
template <typename Left, typename Right>
Eigen::MatrixXd ParallelLowerProduct(const Left& left, const Right& right) {
    const long size = right.cols();
    Eigen::MatrixXd out(size, size);
    const int threads = DesignThreads();
    ParallelRanges(threads, [&](int, long first, long last) {
        for (long t = first; t < last; ++t) {
            const auto edge = [&](long k) {
                return static_cast<long>(size * (1 - std::sqrt(1 - double(k) / threads)));
            };
            const long begin = edge(t), end = t + 1 == threads ? size : edge(t + 1);
            for (long c = begin; c < end; c += 64) {
                const long width = std::min(64L, end - c);
                out.block(c, c, size - c, width).noalias() =
                    left.middleCols(c, size - c).transpose() * right.middleCols(c, width);
            }
        }
    });
    return out;
}

// left * right, the columns of the result shared between the threads.
template <typename Left, typename Right>
Eigen::MatrixXd ParallelProduct(const Left& left, const Right& right) {
    Eigen::MatrixXd out(left.rows(), right.cols());
    ParallelRanges(right.cols(), [&](int, long begin, long end) {
        out.middleCols(begin, end - begin).noalias() = left * right.middleCols(begin, end - begin);
    });
    return out;
}
